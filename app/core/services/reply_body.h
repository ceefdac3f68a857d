#pragma once

#include <QByteArray>
#include <QObject>

class QNetworkReply;

namespace core {

// A reply's body read as it comes in. Read only once the reply has finished, a large
// compressed answer is inflated in one go on the UI thread (about 90 ms for ten thousand
// devices); read as it arrives, it is inflated a few kilobytes at a time between other events.
class ReplyBody : public QObject {
    Q_OBJECT
public:
    // Lives as long as the reply.
    explicit ReplyBody(QNetworkReply* reply);

    // The whole body: what came in so far and the rest.
    QByteArray take();

private:
    QNetworkReply* reply_;
    QByteArray body_;
};

} // namespace core
