#include "core/services/reply_body.h"

#include <QNetworkReply>

namespace core {

namespace {

constexpr qint64 kPieceBytes = 1024 * 1024;

} // namespace

ReplyBody::ReplyBody(QNetworkReply* reply) : QObject(reply), reply_(reply)
{
    // Each read stays small however fast the answer comes.
    reply->setReadBufferSize(kPieceBytes);
    connect(reply, &QIODevice::readyRead, this, [this] { body_ += reply_->readAll(); });
}

QByteArray ReplyBody::take()
{
    body_ += reply_->readAll();
    return std::exchange(body_, {});
}

} // namespace core

#include "moc_reply_body.cpp"
