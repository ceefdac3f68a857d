#pragma once

#include <QByteArray>
#include <QMap>

#include <cstdint>

// The device's own reading and writing of Protocol Buffers fields, kept apart from
// the client's code so that the two check each other.
namespace devicesim::wire {

struct Field {
    std::uint64_t number = 0; // a varint's value
    QByteArray bytes;         // a length-delimited value
};

// The top-level fields of a message by field number (the last occurrence wins); a malformed
// message gives what could be read before the fault.
QMap<int, Field> fields(const QByteArray& message);

void varint(QByteArray& out, std::uint64_t value);
// Key and varint value.
QByteArray varintField(int number, std::uint64_t value);
// Key, length and bytes.
QByteArray bytesField(int number, const QByteArray& value);

} // namespace devicesim::wire
