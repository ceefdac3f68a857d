#pragma once

#include "failure/failure.h"

#include <QObject>

class QNetworkReply;

namespace core {

// The largest answer body the client reads: a generous bound (ten thousand devices come to
// about 9 MB) that keeps a hostile or broken server from filling memory.
inline constexpr qint64 kMaxAnswerBytes = 32 * 1024 * 1024;

// Stops a reply whose body would exceed the limit: at once when its Content-Length says so,
// else as soon as that many bytes have come in. A compressed body is held to the limit again
// as it is decoded (decodedBody).
class ReplySizeLimit : public QObject {
    Q_OBJECT
public:
    explicit ReplySizeLimit(QNetworkReply* reply);

    bool exceeded() const { return exceeded_; }
    // What a request whose answer was stopped fails with; the error sentences read it as a
    // server fault.
    static MessageFailure failure();

private:
    void check(qint64 size);

    QNetworkReply* reply_;
    bool exceeded_ = false;
};

} // namespace core
