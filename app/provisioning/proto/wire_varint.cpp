#include "provisioning/proto/wire_varint.h"

#include <limits>

namespace provisioning {

VarintResult _readVarint(const QByteArray& bytes, qsizetype position)
{
    std::uint64_t value = 0;
    int shift = 0;
    for (qsizetype p = position; p >= 0 && p < bytes.size(); ++p) {
        const auto byte = static_cast<std::uint8_t>(bytes[p]);
        if (shift < 64)
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        shift += 7;
        if ((byte & 0x80) == 0)
            return {value, p + 1};
    }
    return {value, bytes.size()};
}

void appendVarint(QByteArray& bytes, std::uint64_t value)
{
    while (value >= 0x80) {
        bytes.append(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    bytes.append(static_cast<char>(value));
}

qsizetype advance(qsizetype position, std::uint64_t length)
{
    constexpr auto kMax = std::numeric_limits<qsizetype>::max();
    if (position < 0 || length > static_cast<std::uint64_t>(kMax - position))
        return kMax;
    return position + static_cast<qsizetype>(length);
}

namespace {

// Skips one value that is not a group; wire types 4, 6 and 7 carry no value.
qsizetype skipValue(const QByteArray& bytes, qsizetype position, int wireType)
{
    switch (wireType) {
    case 0:
        return _readVarint(bytes, position).position;
    case 1:
        return advance(position, 8);
    case 2: {
        const VarintResult length = _readVarint(bytes, position);
        return advance(length.position, length.value);
    }
    case 5:
        return advance(position, 4);
    default:
        return position;
    }
}

// A group's fields up to its end key; nested groups are counted, not recursed into, so a
// hostile payload of nested group keys cannot exhaust the stack.
qsizetype skipGroup(const QByteArray& bytes, qsizetype position)
{
    int depth = 1;
    while (position < bytes.size()) {
        const int wireType = static_cast<std::uint8_t>(bytes[position]) & 0x07;
        ++position;
        if (wireType == 4) {
            if (--depth == 0)
                return position;
        } else if (wireType == 3) {
            ++depth;
        } else {
            position = skipValue(bytes, position, wireType);
        }
    }
    return bytes.size();
}

} // namespace

qsizetype _skipUnknown(const QByteArray& bytes, qsizetype position, int wireType)
{
    return wireType == 3 ? skipGroup(bytes, position) : skipValue(bytes, position, wireType);
}

} // namespace provisioning
