/*
 * Watches one reply and aborts it as soon as its body is known to be over kMaxAnswerBytes, either
 * from the Content-Length in its metadata or from the bytes received so far. exceeded_ stays set
 * afterwards, so the caller can tell this abort from other errors and fail with failure().
 */
#include "core/services/reply_size_limit.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace core {

ReplySizeLimit::ReplySizeLimit(QNetworkReply* reply) : QObject(reply), reply_(reply)
{
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            check(length.toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) { check(received); });
}

MessageFailure ReplySizeLimit::failure()
{
    // The division gives whole megabytes, so the message reads "32 MB".
    return MessageFailure("Server error: the answer is larger than " + std::to_string(kMaxAnswerBytes / (1024 * 1024)) +
                          " MB");
}

void ReplySizeLimit::check(qint64 size)
{
    if (exceeded_ || size <= kMaxAnswerBytes)
        return;
    // Set before abort(), so a check that runs again while the reply is aborting returns at once.
    exceeded_ = true;
    reply_->abort();
}

} // namespace core

#include "moc_reply_size_limit.cpp"
