/*
 * Encodes and decodes the varint and length-delimited fields of Protocol Buffers messages. fields
 * walks a message's top-level keys with readVarint, while varint, varintField and bytesField build
 * keys and values that are concatenated into a message.
 */
#include "device_wire.h"

namespace devicesim::wire {

namespace {

// Reads little-endian 7-bit groups starting at position and advances position past them; a byte
// whose top bit is clear ends the number.
bool readVarint(const QByteArray& bytes, qsizetype& position, std::uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 64 && position < bytes.size(); shift += 7) {
        const auto byte = static_cast<std::uint8_t>(bytes[position++]);
        value |= std::uint64_t(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return true;
    }
    // Either the input ran out or ten groups all had the top bit set, so the varint counts as
    // malformed.
    return false;
}

} // namespace

QMap<int, Field> fields(const QByteArray& message)
{
    QMap<int, Field> result;
    qsizetype position = 0;
    while (position < message.size()) {
        std::uint64_t key = 0;
        if (!readVarint(message, position, key))
            break;
        // The key's low three bits are the wire type. Only 0 (varint) and 2 (length-delimited) are
        // understood, and any other type stops parsing.
        const int number = static_cast<int>(key >> 3);
        Field field;
        if ((key & 7) == 0) {
            if (!readVarint(message, position, field.number))
                break;
        } else if ((key & 7) == 2) {
            std::uint64_t length = 0;
            // A length longer than the bytes that remain stops parsing instead of reading past the
            // end.
            if (!readVarint(message, position, length) || length > std::uint64_t(message.size() - position))
                break;
            field.bytes = message.mid(position, qsizetype(length));
            position += qsizetype(length);
        } else {
            break;
        }
        result.insert(number, field);
    }
    return result;
}

// For example, 300 gives 0xAC 0x02, and zero still writes the single byte 0x00.
void varint(QByteArray& out, std::uint64_t value)
{
    do {
        std::uint8_t byte = value & 0x7f;
        value >>= 7;
        if (value)
            byte |= 0x80;
        out.append(char(byte));
    } while (value);
}

QByteArray varintField(int number, std::uint64_t value)
{
    QByteArray out;
    varint(out, std::uint64_t(number) << 3);
    varint(out, value);
    return out;
}

QByteArray bytesField(int number, const QByteArray& value)
{
    QByteArray out;
    varint(out, (std::uint64_t(number) << 3) | 2);
    varint(out, std::uint64_t(value.size()));
    out.append(value);
    return out;
}

} // namespace devicesim::wire
