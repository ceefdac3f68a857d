/*
 * Serves its byte array as a read-only sequential device, moving read_ forward with each read.
 */
#include "core/services/single_send_body.h"

#include <algorithm>
#include <cstring>

namespace core {

SingleSendBody::SingleSendBody(QByteArray bytes, QObject* parent) : QIODevice(parent), bytes_(std::move(bytes))
{
    open(QIODevice::ReadOnly);
}

qint64 SingleSendBody::bytesAvailable() const { return bytes_.size() - read_ + QIODevice::bytesAvailable(); }

qint64 SingleSendBody::readData(char* data, qint64 maxSize)
{
    const qint64 count = std::min(maxSize, qint64(bytes_.size()) - read_);
    // Once every byte is read this returns -1 (end of data), and reset() refuses to rewind.
    if (count <= 0)
        return -1;
    std::memcpy(data, bytes_.constData() + read_, std::size_t(count));
    read_ += count;
    return count;
}

} // namespace core

#include "moc_single_send_body.cpp"
