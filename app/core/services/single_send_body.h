#pragma once

#include <QByteArray>
#include <QIODevice>

namespace core {

// A request body that can be read only once. Qt's HTTP layer sends a request again by itself
// when the connection breaks before the answer; for a request that changes something the
// server may already have carried it out, so the second send must fail instead: with this
// body it does (QNetworkReply::ContentReSendError). Send it with
// QNetworkRequest::DoNotBufferUploadDataAttribute and a Content-Length, or Qt copies it into
// a buffer that it can read again.
class SingleSendBody : public QIODevice {
    Q_OBJECT
public:
    explicit SingleSendBody(QByteArray bytes, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 read_ = 0;
};

} // namespace core
