// The reply readers on random and damaged replies: they must never crash and never read past
// the end of what they were given. Each reply sits in a buffer of exactly its own size, so
// that the sanitizers see any read beyond it.
#include "provisioning/proto/scan_payload.h"
#include "provisioning/proto/status_reply.h"
#include "provisioning/proto/wire_varint.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace provisioning;

namespace {

// A fixed seed makes every run produce the same sequence of replies, so a round that fails can be
// replayed exactly.
constexpr std::uint32_t kSeed = 0x5eed2024;
constexpr int kRounds = 20000;
// This caps only the purely random replies; a mutated seed can grow one byte per insertion edit,
// up to four.
constexpr int kLongestReply = 96;

// Replies of every form the readers know, as starting points for mutation.
const std::vector<QByteArray>& seeds()
{
    // The function-local static is built on the first call and then returned by reference, so the
    // many calls from randomReply reuse one list.
    static const std::vector<QByteArray> all = {
        QByteArray::fromHex("08 03 6a 04 08 01 10 17"),
        QByteArray::fromHex("08 05 7a 1a 0a 18 0a 04 48 6f 6d 65 10 06 18 d8 ff ff ff ff ff ff ff ff 01 28 03"),
        QByteArray::fromHex("08 01 1a 02 ff"),
        QByteArray::fromHex("08 01 5a 22 5a 20 0a 0c 31 39 32 2e 31 36 38 2e 34 2e 32 30 10 03 1a 04 48 6f 6d 65"
                            " 22 06 a0 b1 c2 d3 e4 f5 28 06"),
        QByteArray::fromHex("08015a02100300"),
        QByteArray::fromHex("ffff"),
        QByteArray::fromHex("0b080b0c0c"),
    };
    return all;
}

// An owned copy whose storage ends exactly at its last byte.
class ExactBuffer {
public:
    // At least one byte is allocated so an empty reply still gets a real allocation, while size_
    // keeps its true length of zero.
    explicit ExactBuffer(const QByteArray& bytes)
        : storage_(std::make_unique<char[]>(std::max<qsizetype>(bytes.size(), 1))), size_(bytes.size())
    {
        std::copy(bytes.begin(), bytes.end(), storage_.get());
    }
    // fromRawData wraps the storage without copying, so the view ends exactly where the allocation
    // ends; the ExactBuffer must outlive every use of the view.
    QByteArray view() const { return QByteArray::fromRawData(storage_.get(), size_); }

private:
    std::unique_ptr<char[]> storage_;
    qsizetype size_;
};

// When choice yields 0 (one time in four), the reply is raw random bytes of length 0 to
// kLongestReply. Otherwise one seed gets one to four edits.
QByteArray randomReply(std::mt19937& random)
{
    std::uniform_int_distribution<int> choice(0, 3);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray reply;
    if (choice(random) == 0) {
        reply.resize(std::uniform_int_distribution<int>(0, kLongestReply)(random));
        for (char& b : reply)
            b = char(byte(random));
        return reply;
    }
    reply = seeds()[std::uniform_int_distribution<size_t>(0, seeds().size() - 1)(random)];
    const int edits = std::uniform_int_distribution<int>(1, 4)(random);
    // The emptiness check stops editing once a truncation at position 0 has emptied the reply,
    // because picking a position needs at least one byte.
    for (int i = 0; i < edits && !reply.isEmpty(); ++i) {
        const qsizetype at = std::uniform_int_distribution<qsizetype>(0, reply.size() - 1)(random);
        switch (choice(random)) {
        case 0:
            reply[at] = char(byte(random));
            break;
        case 1:
            reply.truncate(at);
            break;
        case 2:
            reply.insert(at, char(byte(random)));
            break;
        default:
            reply[at] = char(0x80 | byte(random)); // an unending varint
            break;
        }
    }
    return reply;
}

TEST(ReaderFuzz, RandomAndDamagedRepliesAreReadSafely)
{
    std::mt19937 random(kSeed);
    const LineSink quiet = [](const QString&) {};
    for (int round = 0; round < kRounds; ++round) {
        const ExactBuffer buffer(randomReply(random));
        const QByteArray reply = buffer.view();
        const qsizetype n = reply.size();

        // The position goes up to n inclusive, so reading at the exact end is exercised as well.
        for (qsizetype position = 0; position <= n; ++position) {
            const VarintResult varint = _readVarint(reply, position);
            ASSERT_LE(varint.position, n);
            // Any start inside the reply must move the reader forward by at least one byte, which
            // keeps a caller's field loop from spinning in place.
            ASSERT_TRUE(position == n || varint.position > position);
            for (int wireType = 0; wireType < 8; ++wireType)
                ASSERT_GE(_skipUnknown(reply, position, wireType), position);
        }

        ScanStatus status;
        readScanStatusReply(reply, status, quiet);

        const ScanResultReply results = readScanResultReply(reply, quiet);
        if (results.outcome != ScanResultReply::Outcome::entries) {
            ASSERT_TRUE(results.accessPoints.isEmpty());
        }
        for (const WifiAP& ap : results.accessPoints)
            ASSERT_FALSE(ap.ssid.isEmpty());

        const WifiConnectionStatus wifi = readWifiStatusReply(reply, quiet);
        // The connected flag must agree with the reported station state for every reply, damaged
        // or not; the reply's hex is printed when it does not.
        ASSERT_EQ(wifi.connected, wifi.state == prov::wifi::WIFI_STATION_STATE_CONNECTED)
            << reply.toHex(' ').toStdString();
    }
}

} // namespace
