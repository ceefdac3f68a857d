#pragma once

#include <QByteArray>
#include <QObject>

class QNetworkReply;

namespace core {

// A reply's body read as it comes in, a piece at a time between other events, so that no one
// read on the UI thread copies a whole large answer.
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
