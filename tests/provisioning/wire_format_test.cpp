// The bytes the client sends and the readers of the replies, on hand-made payloads.
#include "provisioning/proto/config_payload.h"
#include "provisioning/proto/scan_payload.h"
#include "provisioning/proto/status_reply.h"
#include "provisioning/proto/wire_varint.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <limits>

using namespace provisioning;

namespace {

// fromHex skips the spaces between pairs, so the expected bytes can be written grouped one byte
// per pair.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// Comparing spaced hex texts instead of raw bytes makes a failure print which byte differs.
std::string hexOf(const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); }

// A reader's console lines, kept for the assertions.
struct Lines {
    QStringList all;
    LineSink sink()
    {
        // The sink captures this, so the Lines object must outlive every reader call that was
        // given its sink.
        return [this](const QString& line) { all.append(line); };
    }
    bool has(const QString& text) const
    {
        // Matching is by substring, so an assertion can name just the start of a line that carries
        // variable text after it.
        return std::any_of(all.begin(), all.end(), [&](const QString& line) { return line.contains(text); });
    }
};

TEST(RequestBytes, AreExactlyWhatTheDeviceExpects)
{
    // In the 130/20 case, 130 does not fit in seven bits. Its low bits 0x02 plus the continuation
    // bit give 82, and the remaining 1 gives 01. That extra byte is why the inner length is 05
    // there against 04 for 0/5.
    const struct {
        const char* name;
        QByteArray request;
        const char* expected;
    } cases[] = {
        {"session", sessionRequest(), "52 03 a2 01 00"},
        {"scan start", scanStartRequest(), "08 00 52 08 08 01 10 00 18 00 20 78"},
        {"scan status", scanStatusRequest(), "08 02 62 00"},
        {"results 0/5", scanResultsRequest(0, 5), "08 04 72 04 08 00 10 05"},
        {"results 130/20", scanResultsRequest(130, 20), "08 04 72 05 08 82 01 10 14"},
        {"get status", getStatusRequest(), "08 00 52 00"},
        {"apply", applyConfigRequest(), "08 04 72 00"},
        {"set config", setConfigRequest(QStringLiteral("ab"), QStringLiteral("12345678")),
         "08 02 62 0e 0a 02 61 62 12 08 31 32 33 34 35 36 37 38"},
        {"set config, empty texts", setConfigRequest(QString(), QString()), "08 02 62 04 0a 00 12 00"},
        {"set config, UTF-8 SSID", setConfigRequest(QStringLiteral("Café"), QStringLiteral("pw")),
         "08 02 62 0b 0a 05 43 61 66 c3 a9 12 02 70 77"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hexOf(c.request), hexOf(hex(c.expected))) << c.name;
}

TEST(RequestBytes, LongPassphraseTakesMultiByteLengths)
{
    const QString passphrase(200, QLatin1Char('p'));
    // The 200 bytes exceed 127, so the passphrase length is a two-byte varint. 200 minus 128 is 72
    // (0x48), and with the continuation bit that gives c8, then 01.
    const QByteArray request = setConfigRequest(QStringLiteral("x"), passphrase);
    // Inside: 0a 01 78, then 12 c8 01 and 200 bytes: 206 bytes, written ce 01.
    EXPECT_EQ(hexOf(request.left(11)), hexOf(hex("08 02 62 ce 01 0a 01 78 12 c8 01")));
    // The five header bytes are 08 02 62 ce 01, followed by the 206 inner bytes. For the length,
    // 206 minus 128 is 78 (0x4e), which the continuation bit turns into ce.
    EXPECT_EQ(request.size(), 5 + 206);
    // Offset 11 skips the header and the first six inner bytes, leaving only the passphrase.
    EXPECT_EQ(request.mid(11), passphrase.toUtf8());
}

// In the first case, ac 02 reads as 0x2c + 2·128 = 44 + 256 = 300, and 96 01 reads as 0x16 + 128 =
// 150. In every case, the returned position is where reading stopped.
TEST(Varint, ReadsGroupsAndStopsAtTheEnd)
{
    const struct {
        const char* bytes;
        qsizetype position;
        std::uint64_t value;
        qsizetype next;
    } cases[] = {
        {"ac 02", 0, 300, 2},
        {"80", 0, 0, 1}, // ends inside the varint
        {"", 0, 0, 0},
        {"00 96 01", 1, 150, 3},
        {"96 01 05", 2, 5, 3},
        {"ff ff ff ff ff ff ff ff ff 01", 0, std::numeric_limits<std::uint64_t>::max(), 10},
        // Groups past the 64th bit add nothing.
        {"80 80 80 80 80 80 80 80 80 80 7f", 0, 0, 11},
        {"01", 5, 0, 1}, // a position past the end reads nothing
    };
    // In the last case the start lies past the end, and the returned position is the length, 1,
    // not the start, 5.
    for (const auto& c : cases) {
        const VarintResult result = _readVarint(hex(c.bytes), c.position);
        EXPECT_EQ(result.value, c.value) << c.bytes;
        EXPECT_EQ(result.position, c.next) << c.bytes;
    }
}

// The fixed-size wire types add their width without checking the length: 1 adds eight (3 → 11) and
// 5 adds four (0 → 4). Types 4, 6 and 7 return the start unchanged. A length-delimited value adds
// its length and key bytes even past the end, as in "05 aa" (1 + 5 = 6).
TEST(SkipUnknown, GivesThePositionAfterTheValue)
{
    const struct {
        const char* bytes;
        qsizetype position;
        int wireType;
        qsizetype expected;
    } cases[] = {
        {"00 00 00 00", 3, 1, 11}, // fixed 64 bits, whatever the length
        {"00 00 00 00", 3, 4, 3},
        {"00 00 00 00", 3, 6, 3},
        {"00 00 00 00", 3, 7, 3},
        {"00 00 00 00 00", 0, 5, 4},
        {"96 01 00", 0, 0, 2},
        {"03 aa bb cc dd", 0, 2, 4},
        {"05 aa", 0, 2, 6},             // past the end: the caller's read error
        {"08 01 0c 55", 0, 3, 3},       // group: a varint field, then its end key
        {"0b 08 01 0c 0c 55", 0, 3, 5}, // nested group
        {"08 01 09 00 00 00 00 00 00 00 00 0c", 0, 3, 12},
        {"08 01 08", 0, 3, 3}, // a group that never ends gives the length
    };
    for (const auto& c : cases)
        EXPECT_EQ(_skipUnknown(hex(c.bytes), c.position, c.wireType), c.expected) << c.bytes << " wt " << c.wireType;
}

TEST(SkipUnknown, HugeLengthSaturatesInsteadOfOverflowing)
{
    // These ten bytes give the largest 64-bit length. Adding it to the position must stay above
    // the buffer size rather than wrap around to a small position that the caller would take as
    // valid.
    const QByteArray bytes = hex("ff ff ff ff ff ff ff ff ff 01");
    EXPECT_GT(_skipUnknown(bytes, 0, 2), bytes.size());
}

// The status is updated in place: fields missing from a reply keep their previous values, and
// values read before a cut stay set. In "unknown fields are skipped", 1a 02 ff ff and the inner 28
// 09 are passed over, leaving count 2.
TEST(ScanStatusReply, ReadsFinishedAndCount)
{
    const struct {
        const char* name;
        const char* reply;
        ScanStatus before;
        bool finished;
        std::uint64_t count;
        const char* line; // a line that must be printed, or empty
    } cases[] = {
        {"finished with count", "08 03 6a 04 08 01 10 17", {}, true, 23, "[ProvClient] Status msg: 3"},
        {"device status", "08 03 10 00 6a 02 08 01", {}, true, 0, "[ProvClient] Device status: 0"},
        {"not finished", "08 03 6a 00", {}, false, 0, ""},
        {"values stand until a reply brings new ones", "08 03", {true, 7}, true, 7, ""},
        {"finished reset by a later reply", "6a 02 08 00", {true, 7}, false, 7, ""},
        {"unknown fields are skipped", "1a 02 ff ff 6a 04 28 09 10 02", {}, false, 2, ""},
        {"reading stops after the status field", "6a 02 08 01 6a 02 10 09", {}, true, 0, ""},
        {"cut inside the status field",
         "08 03 6a 04 08 01",
         {},
         true,
         0,
         "[ProvClient] Failed to parse status response:"},
        {"a skipped value past the end",
         "19 00 6a 02 08 01",
         {},
         false,
         0,
         "[ProvClient] Failed to parse status response:"},
        {"empty", "", {false, 3}, false, 3, ""},
    };
    for (const auto& c : cases) {
        Lines lines;
        // Each case starts from its own prior state, because the reader changes only the fields it
        // finds.
        ScanStatus status = c.before;
        readScanStatusReply(hex(c.reply), status, lines.sink());
        EXPECT_EQ(status.finished, c.finished) << c.name;
        EXPECT_EQ(status.resultCount, c.count) << c.name;
        // An empty expected line means no particular console output is checked for that case.
        if (*c.line) {
            EXPECT_TRUE(lines.has(QString::fromUtf8(c.line))) << c.name << ": " << lines.all.join('\n').toStdString();
        }
    }
}

// One result entry with every field; RSSI as an int32 varint (ten bytes when negative).
QByteArray entry(const QByteArray& ssid, int channel, const char* rssiVarint, int auth)
{
    // Every length here is written as a single byte, so the helper only produces valid encodings
    // for SSIDs and entries shorter than 128 bytes.
    QByteArray fields;
    fields += char(0x0a);
    fields += char(ssid.size());
    fields += ssid;
    fields += char(0x10);
    fields += char(channel);
    fields += char(0x18);
    fields += hex(rssiVarint);
    fields += hex("22 06 a0 b1 c2 d3 e4 f5");
    fields += char(0x28);
    fields += char(auth);
    return char(0x0a) + QByteArray(1, char(fields.size())) + fields;
}

QByteArray resultReply(const QByteArray& prefix, const QByteArray& entries)
{
    // 0x7a is the key the reader looks for as the result list, and the entries' total length is
    // also one byte, so it must stay under 128.
    return prefix + char(0x7a) + QByteArray(1, char(entries.size())) + entries;
}

TEST(ScanResultReply, ReadsEntriesInOrder)
{
    const QByteArray entries = entry("Home", 6, "d8 ff ff ff ff ff ff ff ff 01", 3) +
                               entry("Cafe", 11, "c4 ff ff ff 0f", 0); // -40, and -60 as uint32
    // The three prefixes show that the msg field, an extra field before the list, or no prefix at
    // all all give the same two entries.
    for (const QByteArray& prefix : {hex("08 05"), hex("08 05 10 00"), QByteArray()}) {
        Lines lines;
        const ScanResultReply reply = readScanResultReply(resultReply(prefix, entries), lines.sink());
        ASSERT_EQ(reply.outcome, ScanResultReply::Outcome::entries) << hexOf(prefix);
        EXPECT_EQ(reply.accessPoints, (QList<WifiAP>{{"Home", -40, 6, 3}, {"Cafe", -60, 11, 0}})) << hexOf(prefix);
    }
}

TEST(ScanResultReply, DropsEntriesWithoutSsidAndDefaultsMissingFields)
{
    // The first entry has channel and auth but no SSID and is dropped. The second has only an
    // SSID, so RSSI, channel and auth come out as 0.
    const QByteArray entries = hex("0a 04 10 06 28 03") + // no SSID
                               hex("0a 03 0a 01 41");     // SSID only
    const ScanResultReply reply = readScanResultReply(resultReply(hex("08 05"), entries), Lines().sink());
    ASSERT_EQ(reply.outcome, ScanResultReply::Outcome::entries);
    EXPECT_EQ(reply.accessPoints, (QList<WifiAP>{{"A", 0, 0, 0}}));
}

TEST(ScanResultReply, UnexpectedTagEndsTheEntriesButKeepsThem)
{
    Lines lines;
    // The reply is 08 05 7a 07 0a 03 0a 01 41 12 00. The stray 12 sits at index 9 of the whole
    // reply, which is the offset the printed line names.
    const QByteArray entries = hex("0a 03 0a 01 41") + hex("12 00");
    const ScanResultReply reply = readScanResultReply(resultReply(hex("08 05"), entries), lines.sink());
    ASSERT_EQ(reply.outcome, ScanResultReply::Outcome::entries);
    EXPECT_EQ(reply.accessPoints.size(), 1);
    EXPECT_TRUE(lines.has(QStringLiteral("[ProvClient] Unexpected tag in RespScanResult at offset 9: 0x12")));
}

TEST(ScanResultReply, WithoutResultFieldTheScanEnds)
{
    // All these replies lack a usable result list: empty input, cut keys, a key without a length,
    // and a reply whose 7a comes after another field. Each is expected to give noResultField and
    // print the same line.
    for (const char* reply : {"", "08", "08 05", "08 05 10 00", "08 05 7a", "08 05 10", "12 00 7a 00"}) {
        Lines lines;
        EXPECT_EQ(readScanResultReply(hex(reply), lines.sink()).outcome, ScanResultReply::Outcome::noResultField)
            << reply;
        EXPECT_TRUE(lines.has(QStringLiteral("[ProvClient] Could not find resp_scan_result field"))) << reply;
    }
}

// A read error drops every entry, even a complete one read before it (as in the UTF-8 case). The
// raw bytes are then printed in spaced hex.
TEST(ScanResultReply, ReadErrorsDiscardTheBatch)
{
    const struct {
        const char* name;
        QByteArray reply;
    } cases[] = {
        {"area past the end", hex("08 05 7a 10 0a 02")},
        {"entry cut short", hex("7a 03 0a 05 0a")},
        {"SSID past the end", hex("7a 04 0a 02 0a 09")},
        {"SSID not UTF-8", resultReply(hex("08 05"), hex("0a 03 0a 01 41") + hex("0a 04 0a 02 c3 28"))},
        {"skipped field past the end", hex("7a 04 0a 02 31 00")},
    };
    for (const auto& c : cases) {
        Lines lines;
        const ScanResultReply reply = readScanResultReply(c.reply, lines.sink());
        EXPECT_EQ(reply.outcome, ScanResultReply::Outcome::readError) << c.name;
        EXPECT_TRUE(reply.accessPoints.isEmpty()) << c.name;
        EXPECT_TRUE(lines.has(QStringLiteral("[ProvClient] Error parsing scan response: "))) << c.name;
        EXPECT_TRUE(
            lines.has(QStringLiteral("[ProvClient] Raw response bytes: ") + QString::fromLatin1(c.reply.toHex(' '))))
            << c.name;
    }
}

// The connected form: 08 01 5a <len> 5a <len> and single-byte fields.
QByteArray connectedForm(const QByteArray& fields)
{
    // The outer length counts the fields plus the two bytes of the inner key and length. Both
    // lengths are single bytes, so fields must stay under 126 bytes.
    return hex("08 01 5a") + char(fields.size() + 2) + char(0x5a) + char(fields.size()) + fields;
}

// A decodable reply of at least 20 bytes that is not in the connected form: the payload with
// an unknown field (number 100) that the decoder skips.
QByteArray padded(const char* payload) { return hex(payload) + hex("a2 06 0c 00 00 00 00 00 00 00 00 00 00 00 00"); }

using prov::wifi::WifiAuthMode;
using prov::wifi::WifiStationState;

WifiConnectionStatus status(bool connected, QString ssid, WifiStationState state, std::optional<QString> error)
{
    // Fields not set here keep the default values of WifiConnectionStatus, so the comparison also
    // checks them.
    WifiConnectionStatus s;
    s.connected = connected;
    s.ssid = std::move(ssid);
    s.state = state;
    s.error = std::move(error);
    return s;
}

WifiConnectionStatus joined(QString ssid, QString ip, int channel, WifiAuthMode auth, std::optional<QByteArray> bssid)
{
    WifiConnectionStatus s = status(true, std::move(ssid), prov::wifi::WIFI_STATION_STATE_CONNECTED, std::nullopt);
    s.ipAddress = std::move(ip);
    s.channel = channel;
    s.authMode = auth;
    s.bssid = std::move(bssid);
    return s;
}

TEST(WifiStatusReply, ByteLevelFormsAndDecodedOutcomes)
{
    using namespace prov::wifi;
    const QByteArray fullFields =
        hex("0a 0c") + "192.168.4.20" + hex("10 03 1a 04") + "Home" + hex("22 06 a0 b1 c2 d3 e4 f5 28 06");
    prov::wifi::WifiConfigPayload explicitDefaults; // status written although SUCCESS: not the connected form
    explicitDefaults.set_msg(WIFI_CONFIG_MSG_TYPE_RESP_GET_STATUS);
    auto* response = explicitDefaults.mutable_resp_get_status();
    response->set_status(prov::SUCCESS);
    response->set_sta_state(WIFI_STATION_STATE_CONNECTED);
    response->mutable_connected()->set_ip4_addr("10.0.0.7");
    response->mutable_connected()->set_auth_mode(WIFI_AUTH_MODE_WPA3_PSK);
    response->mutable_connected()->set_ssid("Loft");
    // The explicit count makes the string exactly six bytes long whatever those bytes are.
    response->mutable_connected()->set_bssid(std::string("\x01\x02\x03\x04\x05\x06", 6));
    response->mutable_connected()->set_channel(11);
    // The standard encoder writes the SUCCESS status explicitly here, so this reply does not take
    // the connected byte form and is read by the decoder.
    const QByteArray decodedConnected = QByteArray::fromStdString(explicitDefaults.SerializeAsString());

    // The expected values show two paths. Replies matching a byte form carry "Connecting..." or a
    // parsed SSID, and in the short forms a failure reason byte picks the message. Decoded replies
    // leave the SSID empty and explain the state in error. Two FF bytes read as connected while
    // three fail to decode.
    const struct {
        const char* name;
        QByteArray reply;
        WifiConnectionStatus expected;
    } cases[] = {
        {"link dropped after configuration", hex("ff ff"),
         status(true, "Connected", WIFI_STATION_STATE_CONNECTED, std::nullopt)},
        {"connected form", connectedForm(fullFields),
         joined("Home", "192.168.4.20", 6, WIFI_AUTH_MODE_WPA2_PSK, hex("a0 b1 c2 d3 e4 f5"))},
        {"connected form without msg", connectedForm(fullFields).mid(2),
         joined("Home", "192.168.4.20", 6, WIFI_AUTH_MODE_WPA2_PSK, hex("a0 b1 c2 d3 e4 f5"))},
        {"connected form, auth byte 6 reads WPA2_PSK", connectedForm(hex("10 06 28 06 0a 0b") + "10.0.0.200."),
         joined("", "10.0.0.200.", 6, WIFI_AUTH_MODE_WPA2_PSK, std::nullopt)},
        {"connected form, auth WEP", connectedForm(hex("10 01 0a 0e") + "192.168.100.10"),
         joined("", "192.168.100.10", 0, WIFI_AUTH_MODE_WEP, std::nullopt)},
        {"connected form, unknown tag stops", connectedForm(hex("28 0b 30 01 0a 0c") + "192.168.4.20"),
         joined("", "", 11, WIFI_AUTH_MODE_WPA2_PSK, std::nullopt)},
        {"connected form, length past the end is passed over",
         hex("08 01 5a 20 5a 1e 1a 30 28 02 10 01 10 01 10 01 10 01 10 01 10 04"),
         joined("", "", 2, WIFI_AUTH_MODE_WPA_WPA2_PSK, std::nullopt)},
        {"short form, failed", hex("08 01 5a 02 10 03 00"),
         status(false, "Connecting...", WIFI_STATION_STATE_CONNECTION_FAILED, "Connection failed")},
        {"short form, failed with the auth reason", hex("08 01 5a 04 10 03 50 00"),
         status(false, "Connecting...", WIFI_STATION_STATE_CONNECTION_FAILED,
                "Authentication failed - check WiFi password")},
        {"short form, failed with network not found", hex("08 01 5a 04 10 03 50 01"),
         status(false, "Connecting...", WIFI_STATION_STATE_CONNECTION_FAILED, "Network not found - check WiFi name")},
        {"short form, failed with an unnamed reason", hex("08 01 5a 04 10 03 50 07"),
         status(false, "Connecting...", WIFI_STATION_STATE_CONNECTION_FAILED, "Connection failed")},
        {"short form, connecting", hex("08 01 5a 02 10 01"),
         status(false, "Connecting...", WIFI_STATION_STATE_CONNECTING, std::nullopt)},
        {"short form, connected", hex("08 01 5a 02 10 00"),
         status(true, "Connecting...", WIFI_STATION_STATE_CONNECTED, std::nullopt)},
        {"short form, disconnected", hex("08 01 5a 02 10 02 00"),
         status(false, "Connecting...", WIFI_STATION_STATE_DISCONNECTED, std::nullopt)},
        {"short form, unknown state", hex("08 01 5a 02 10 09 00"),
         status(false, "Connecting...", WIFI_STATION_STATE_DISCONNECTED, std::nullopt)},
        {"three FF bytes do not decode", hex("ff ff ff"),
         status(false, "", WIFI_STATION_STATE_DISCONNECTED,
                "Failed to parse device response: InvalidProtocolBufferException: the reply is not a valid "
                "WifiConfigPayload")},
        {"empty reply", QByteArray(),
         status(false, "", WIFI_STATION_STATE_DISCONNECTED, "Missing respGetStatus in WiFi status response")},
        {"decoded, refused", padded("08 01 5a 04 08 01 10 00"),
         status(false, "", WIFI_STATION_STATE_DISCONNECTED, "Status request failed: FAILURE")},
        {"decoded, failed without reason", padded("08 01 5a 02 10 03"),
         status(false, "", WIFI_STATION_STATE_CONNECTION_FAILED, "Authentication failed - check WiFi password")},
        {"decoded, network not found", padded("08 01 5a 04 10 03 50 01"),
         status(false, "", WIFI_STATION_STATE_CONNECTION_FAILED, "Network not found - check WiFi name")},
        {"decoded, unknown reason", padded("08 01 5a 04 10 03 50 07"),
         status(false, "", WIFI_STATION_STATE_CONNECTION_FAILED, "Connection failed")},
        {"decoded, connecting", padded("08 01 5a 02 10 01"),
         status(false, "", WIFI_STATION_STATE_CONNECTING, "Device is connecting to WiFi")},
        {"decoded, disconnected", padded("08 01 5a 02 10 02"),
         status(false, "", WIFI_STATION_STATE_DISCONNECTED, "Device is disconnected from WiFi")},
        {"decoded, unknown state", padded("08 01 5a 02 10 09"),
         status(false, "", WIFI_STATION_STATE_DISCONNECTED, "Device is disconnected from WiFi")},
        {"decoded, connected with details", decodedConnected,
         joined("Loft", "10.0.0.7", 11, WIFI_AUTH_MODE_WPA3_PSK, hex("01 02 03 04 05 06"))},
        {"decoded, short connected without details", hex("08 01 5a 00"),
         joined("", "", 0, WIFI_AUTH_MODE_OPEN, QByteArray())},
    };
    for (const auto& c : cases) {
        Lines lines;
        const WifiConnectionStatus actual = readWifiStatusReply(c.reply, lines.sink());
        // Whole structs are compared, and both sides' toString output is printed so a mismatch
        // shows every field.
        EXPECT_EQ(actual, c.expected) << c.name << "\n  got " << actual.toString().toStdString() << "\n  want "
                                      << c.expected.toString().toStdString();
    }
}

TEST(WifiStatusReply, PrintsWhatItFound)
{
    Lines lines;
    readWifiStatusReply(connectedForm(hex("28 06 1a 04") + "Home" + hex("22 02 a0 0b 0a 07") + "1.2.3.4"),
                        lines.sink());
    for (const char* line :
         {"[ProvClient] ✓ Found msg field: TypeRespGetStatus", "[ProvClient] ✓ Found connected field, length: 21 bytes",
          "[ProvClient] ✓ Parsed channel: 6", "[ProvClient] ✓ Parsed SSID: Home (length: 4)",
          "[ProvClient] ✓ Parsed BSSID: a0:0b (length: 2)", "[ProvClient] ✓ Parsed IP address: 1.2.3.4 (length: 7)",
          "[ProvClient] === Complete Response Parsed Successfully ==="})
        EXPECT_TRUE(lines.has(QString::fromUtf8(line))) << line << "\n" << lines.all.join('\n').toStdString();

    Lines decoded;
    // The padded reply goes through the decoder rather than the byte-form path, which prints the
    // state by name and the attempts remaining.
    readWifiStatusReply(padded("08 01 5a 06 10 01 62 02 08 02"), decoded.sink());
    EXPECT_TRUE(decoded.has(QStringLiteral("[ProvClient] WiFi status - State: WIFI_STATION_STATE_CONNECTING")));
    EXPECT_TRUE(decoded.has(QStringLiteral("[ProvClient] Attempts remaining: 2")));
}

TEST(WifiConnectionStatusText, NamesEveryField)
{
    const WifiConnectionStatus s = joined("Home", "10.0.0.2", 6, prov::wifi::WIFI_AUTH_MODE_WPA2_PSK, hex("0a ff"));
    // The BSSID prints as decimal byte values, so 0a ff appears as [10, 255].
    EXPECT_EQ(s.toString().toStdString(),
              "WifiConnectionStatus(connected: true, ssid: Home, state: WIFI_STATION_STATE_CONNECTED, error: null, "
              "ipAddress: 10.0.0.2, channel: 6, authMode: WIFI_AUTH_MODE_WPA2_PSK, bssid: [10, 255])");
}

} // namespace
