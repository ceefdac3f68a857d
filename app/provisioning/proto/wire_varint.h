#pragma once

#include <QByteArray>

#include <cstdint>

namespace provisioning {

// One varint read from a payload: its value and the position just after it.
struct VarintResult {
    std::uint64_t value = 0;
    qsizetype position = 0;

    friend bool operator==(const VarintResult&, const VarintResult&) = default;
};

// Reads a base-128 varint (least significant group first) at the position. Groups beyond the
// 64th bit add nothing; a payload that ends inside the varint gives what was read and the
// payload's length as the next position. Never reads outside the bytes.
VarintResult _readVarint(const QByteArray& bytes, qsizetype position);

// The position after the value of a field whose key was already read. The result may lie past
// the end of the bytes (a value that is cut short); the caller treats that as a read error.
// Groups (wire type 3) are skipped up to their matching end key, or to the end of the bytes.
qsizetype _skipUnknown(const QByteArray& bytes, qsizetype position, int wireType);

// Appends a value as a base-128 varint.
void appendVarint(QByteArray& bytes, std::uint64_t value);

// The position after `length` more bytes, saturated so that a huge length cannot overflow.
qsizetype advance(qsizetype position, std::uint64_t length);

} // namespace provisioning
