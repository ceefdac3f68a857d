/*
 * Builds the request bytes for a device Wi-Fi scan and reads the device's status and result
 * replies by walking wire-format keys by hand. Each key byte gives a field number (the key shifted
 * right by three) and a wire type (its low three bits). Known fields are read with _readVarint,
 * and anything else is passed over with _skipUnknown. byteAt and checked turn any read past the
 * reply into a ReadError, which both public readers catch and report on the line sink rather than
 * let escape. Status replies update a caller-held ScanStatus, and result replies give one batch of
 * WifiAP entries.
 */
#include "provisioning/proto/scan_payload.h"

#include "provisioning/proto/wire_varint.h"

#include <QStringDecoder>

#include <stdexcept>

namespace provisioning {

namespace {

// Sent unchanged by scanStartRequest. The array has no terminating zero and holds zero bytes
// inside, so it is copied with sizeof and never as a C string, which would stop at the first zero.
constexpr char kStartRequest[] = {0x08, 0x00, 0x52, 0x08, 0x08, 0x01, 0x10, 0x00, 0x18, 0x00, 0x20, 0x78};
constexpr char kStatusRequest[] = {0x08, 0x02, 0x62, 0x00};

constexpr std::uint8_t kMsgKey = 0x08;         // field 1, varint
constexpr std::uint8_t kStatusKey = 0x10;      // field 2, varint
constexpr std::uint8_t kResultReplyKey = 0x7a; // field 15, length-delimited
constexpr std::uint8_t kEntryKey = 0x0a;       // field 1, length-delimited

// A reply that ends before what it announces.
class ReadError : public std::runtime_error {
public:
    // The message carries the position and the reply length, so the console line shows where
    // reading stopped.
    ReadError(qsizetype position, qsizetype length)
        : std::runtime_error(QStringLiteral("read past the end of the reply (position %1, length %2)")
                                 .arg(position)
                                 .arg(length)
                                 .toStdString())
    {
    }
};

// Rejects negative positions as well as positions at or past the end, so every key and value byte
// read through it stays inside the reply.
std::uint8_t byteAt(const QByteArray& bytes, qsizetype position)
{
    if (position < 0 || position >= bytes.size())
        throw ReadError(position, bytes.size());
    return static_cast<std::uint8_t>(bytes[position]);
}

// Accepts a position equal to the size, because a value may end exactly on the reply's last byte.
// Because advance saturates, an overflowing length also lands here as an error. For example, in a
// 10-byte reply, a 3-byte value starting at 8 ends at 11 and throws.
qsizetype checked(qsizetype position, const QByteArray& bytes)
{
    if (position > bytes.size())
        throw ReadError(position, bytes.size());
    return position;
}

// Invalid sequences set the decoder's error state instead of passing through as replacement
// characters. With ConvertInitialBom, a leading byte-order mark is kept as a character rather than
// skipped.
QString strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    // The throw is caught in readScanResultReply, so one bad SSID fails the whole batch as
    // readError rather than dropping just that entry.
    if (decoder.hasError())
        throw std::runtime_error("the SSID bytes are not valid UTF-8");
    return text;
}

// Reads the fields of one result entry between position and end; gives the position reached.
qsizetype readEntry(const QByteArray& reply, qsizetype position, qsizetype end, WifiAP& entry)
{
    while (position < end) {
        const std::uint8_t key = byteAt(reply, position++);
        const int field = key >> 3;
        const int wireType = key & 0x07;
        if (field == 1 && wireType == 2) {
            const VarintResult length = _readVarint(reply, position);
            const qsizetype valueEnd = checked(advance(length.position, length.value), reply);
            entry.ssid = strictUtf8(reply.mid(length.position, valueEnd - length.position));
            position = valueEnd;
        } else if (wireType == 0 && (field == 2 || field == 3 || field == 5)) {
            // For rssi, a negative number arrives sign-extended to 64 bits. Keeping the low 32
            // bits restores it: -60 arrives as 0xFFFFFFFFFFFFFFC4, whose low half 0xFFFFFFC4 reads
            // back as -60.
            const VarintResult value = _readVarint(reply, position);
            position = value.position;
            if (field == 2)
                entry.channel = static_cast<int>(value.value);
            else if (field == 3)
                entry.rssi = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.value));
            else
                entry.auth = static_cast<int>(value.value);
        } else {
            // The BSSID (field 4) is not kept, like anything unknown.
            position = checked(_skipUnknown(reply, position, wireType), reply);
        }
    }
    return position;
}

// Every entry must open with kEntryKey. Any other tag stops reading with a console line, and the
// entries gathered so far are still returned.
QList<WifiAP> readEntries(const QByteArray& reply, qsizetype position, qsizetype end, const LineSink& print)
{
    QList<WifiAP> entries;
    while (position < end) {
        const std::uint8_t tag = byteAt(reply, position);
        if (tag != kEntryKey) {
            print(QStringLiteral("[ProvClient] Unexpected tag in RespScanResult at offset %1: 0x%2")
                      .arg(position)
                      .arg(tag, 2, 16, QLatin1Char('0')));
            break;
        }
        // The entry's end is passed on unchecked. Reading continues from wherever readEntry
        // stopped, not from that computed end.
        const VarintResult length = _readVarint(reply, position + 1);
        WifiAP entry;
        position = readEntry(reply, length.position, advance(length.position, length.value), entry);
        // Entries without an SSID are dropped, so a batch can hold fewer access points than the
        // reply carried. The caller reads that as the end of the results.
        if (!entry.ssid.isEmpty())
            entries.append(entry);
    }
    return entries;
}

} // namespace

QByteArray scanStartRequest() { return QByteArray(kStartRequest, sizeof kStartRequest); }

QByteArray scanStatusRequest() { return QByteArray(kStatusRequest, sizeof kStatusRequest); }

// The start index and count are written as varints into an inner command, which is then appended
// to the request after its own size. For example, start 0 and count 4 give the command 08 00 10
// 04, and the request 08 04 72 04 followed by those four bytes.
QByteArray scanResultsRequest(std::uint64_t startIndex, std::uint64_t count)
{
    QByteArray command;
    command.append(char(0x08));
    appendVarint(command, startIndex);
    command.append(char(0x10));
    appendVarint(command, count);

    QByteArray request;
    request.append(char(0x08));
    request.append(char(0x04));
    request.append(char(0x72));
    appendVarint(request, static_cast<std::uint64_t>(command.size()));
    request.append(command);
    return request;
}

// Top-level fields 1 and 2 are only logged; the nested field 13 is the one that updates status.
// Reading returns right after the first field 13, ignoring anything behind it. A value the reply
// does not carry keeps its earlier value, and values set before an exception stay set.
void readScanStatusReply(const QByteArray& reply, ScanStatus& status, const LineSink& print)
{
    try {
        qsizetype position = 0;
        while (position < reply.size()) {
            const std::uint8_t key = byteAt(reply, position++);
            const int field = key >> 3;
            const int wireType = key & 0x07;
            if ((field == 1 || field == 2) && wireType == 0) {
                const VarintResult value = _readVarint(reply, position);
                position = value.position;
                print(field == 1 ? QStringLiteral("[ProvClient] Status msg: %1").arg(value.value)
                                 : QStringLiteral("[ProvClient] Device status: %1").arg(value.value));
            } else if (field == 13 && wireType == 2) {
                const VarintResult length = _readVarint(reply, position);
                // The nested end is not checked against the reply. Reads inside are still bounded
                // by byteAt and checked.
                const qsizetype end = advance(length.position, length.value);
                position = length.position;
                while (position < end) {
                    const std::uint8_t innerKey = byteAt(reply, position++);
                    const int innerField = innerKey >> 3;
                    const int innerType = innerKey & 0x07;
                    if ((innerField == 1 || innerField == 2) && innerType == 0) {
                        const VarintResult value = _readVarint(reply, position);
                        position = value.position;
                        if (innerField == 1)
                            status.finished = value.value != 0;
                        else
                            status.resultCount = value.value;
                    } else {
                        position = checked(_skipUnknown(reply, position, innerType), reply);
                    }
                }
                return;
            } else {
                position = checked(_skipUnknown(reply, position, wireType), reply);
            }
        }
    } catch (const std::exception& error) {
        print(QStringLiteral("[ProvClient] Failed to parse status response: %1").arg(QString::fromUtf8(error.what())));
    }
}

// The leading msg and status fields are taken as exactly two bytes each (key and a one-byte value)
// and only logged. The result key must then follow with at least one byte after it. For example,
// 08 05 10 00 7a 00 reaches position 4, reads a zero length, and gives outcome entries with an
// empty list.
ScanResultReply readScanResultReply(const QByteArray& reply, const LineSink& print)
{
    const qsizetype n = reply.size();
    qsizetype position = 0;
    if (n > 0 && static_cast<std::uint8_t>(reply[0]) == kMsgKey) {
        if (n > 1) {
            print(QStringLiteral("[ProvClient] Parsed msg field: %1 (expected 5 for TypeRespScanResult)")
                      .arg(static_cast<std::uint8_t>(reply[1])));
            position = 2;
        } else {
            position = 1;
        }
    }
    if (position < n && static_cast<std::uint8_t>(reply[position]) == kStatusKey) {
        if (position + 1 < n) {
            print(QStringLiteral("[ProvClient] Parsed status field: %1 (expected 0 for SUCCESS)")
                      .arg(static_cast<std::uint8_t>(reply[position + 1])));
            position += 2;
        } else {
            position += 1;
        }
    }
    // A reply too short to hold the result key and one length byte, or with another byte there,
    // ends the scan.
    if (position + 1 >= n || static_cast<std::uint8_t>(reply[position]) != kResultReplyKey) {
        print(QStringLiteral("[ProvClient] Could not find resp_scan_result field"));
        // A default ScanResultReply has outcome noResultField and no access points.
        return {};
    }

    try {
        const VarintResult length = _readVarint(reply, position + 1);
        print(QStringLiteral("[ProvClient] RespScanResult length (varint): %1").arg(length.value));
        // The announced length must fit in the reply. Otherwise the reply counts as readError and
        // its raw bytes are logged.
        const qsizetype end = checked(advance(length.position, length.value), reply);
        return {ScanResultReply::Outcome::entries, readEntries(reply, length.position, end, print)};
    } catch (const std::exception& error) {
        print(QStringLiteral("[ProvClient] Error parsing scan response: %1").arg(QString::fromUtf8(error.what())));
        print(QStringLiteral("[ProvClient] Raw response bytes: %1").arg(hexText(reply)));
        return {ScanResultReply::Outcome::readError, {}};
    }
}

} // namespace provisioning
