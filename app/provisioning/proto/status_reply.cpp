/*
 * Turns the device's reply to a get-status request into a WifiConnectionStatus, trying fixed byte
 * shapes before the generated decoder. readWifiStatusReply chooses by size. Exactly FF FF counts
 * as connected. Twenty bytes or more try readConnectedForm, falling back to readDecoded when its
 * keys are missing. Six to nineteen bytes always go to readShortForm, and anything else goes to
 * readDecoded. Only readDecoded checks the reply's status code and fills fields from the schema.
 * The byte-level readers read one-byte lengths and values and log each field found. Failure
 * reasons map to the shared failure_text strings.
 */
#include "provisioning/proto/status_reply.h"

#include "provisioning/proto/config_payload.h"

#include <cstdint>
#include <optional>

namespace provisioning {

namespace {

using prov::wifi::WifiAuthMode;
using prov::wifi::WifiStationState;

constexpr std::uint8_t kLengthDelimitedField11 = 0x5a; // respGetStatus, and connected inside it
// These minimums guard the unchecked reads. readConnectedForm reads at most index 5 before its
// loop (p is at most 2, plus 3), and readShortForm reads index 5, so replies below these sizes
// never reach them.
constexpr qsizetype kConnectedFormMinimum = 20;
constexpr qsizetype kShortFormMinimum = 6;

// Has no bounds check; each caller relies on the size tests in readWifiStatusReply or its own loop
// bounds.
std::uint8_t at(const QByteArray& bytes, qsizetype position) { return static_cast<std::uint8_t>(bytes[position]); }

// One character per byte, as the device's firmware writes these texts.
QString latin1(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

// Numbers up to WPA_WPA2_PSK are cast as they are; any larger number becomes WPA2_PSK.
WifiAuthMode connectedFormAuthMode(std::uint8_t value)
{
    return value <= prov::wifi::WIFI_AUTH_MODE_WPA_WPA2_PSK ? static_cast<WifiAuthMode>(value)
                                                            : prov::wifi::WIFI_AUTH_MODE_WPA2_PSK;
}

// The connected form: [08 [01]] 5A len 5A len, then single-byte keys, lengths and values.
std::optional<WifiConnectionStatus> readConnectedForm(const QByteArray& reply, const LineSink& print)
{
    const qsizetype n = reply.size();
    qsizetype p = 0;
    // An optional 08 byte, optionally followed by 01, comes before the outer key. For example, 08
    // 01 5A gives p = 2, a reply opening with 5A gives p = 0, and 08 03 gives p = 1, where 03
    // fails the key test.
    if (at(reply, 0) == 0x08) {
        p = 1;
        if (at(reply, 1) == 0x01) {
            print(QStringLiteral("[ProvClient] ✓ Found msg field: TypeRespGetStatus"));
            p = 2;
        }
    }
    if (at(reply, p) != kLengthDelimitedField11)
        return std::nullopt;
    // The outer length is only logged; the inner length at p + 3 is what bounds the field loop.
    print(QStringLiteral("[ProvClient] ✓ Found resp_get_status field, length: %1 bytes").arg(at(reply, p + 1)));
    if (at(reply, p + 2) != kLengthDelimitedField11)
        return std::nullopt;
    print(QStringLiteral("[ProvClient] ✓ Found connected field, length: %1 bytes").arg(at(reply, p + 3)));

    // Defaults for this form: connected, WPA2_PSK, and an empty but present IP address. They stand
    // when the matching field is absent.
    WifiConnectionStatus status;
    status.connected = true;
    status.state = prov::wifi::WIFI_STATION_STATE_CONNECTED;
    status.ipAddress = QString();
    status.authMode = prov::wifi::WIFI_AUTH_MODE_WPA2_PSK;

    // The end comes from a one-byte length; the loop is also bounded by the reply size.
    const qsizetype end = p + 4 + at(reply, p + 3);
    qsizetype position = p + 4;
    while (position < end && position < n) {
        // Each field needs at least a key byte and a value byte, so a lone last byte ends the
        // loop.
        if (position == n - 1)
            break;
        const std::uint8_t key = at(reply, position);
        const std::uint8_t value = at(reply, position + 1);
        // For these three keys, the byte after the key is a length followed by that many bytes.
        // For the others, it is the value itself.
        const bool lengthDelimited = key == 0x0a || key == 0x1a || key == 0x22;
        if (lengthDelimited) {
            // A field that would run past the reply is skipped over its key and length only.
            // Reading resumes at what would have been its first value byte: with n = 22, position
            // 18 and length 5, 25 > 22, so position becomes 20.
            if (position + 2 + value > n) {
                position += 2;
                continue;
            }
            const QByteArray bytes = reply.mid(position + 2, value);
            if (key == 0x0a) {
                status.ipAddress = latin1(bytes);
                print(QStringLiteral("[ProvClient] ✓ Parsed IP address: %1 (length: %2)")
                          .arg(*status.ipAddress)
                          .arg(value));
            } else if (key == 0x1a) {
                status.ssid = latin1(bytes);
                print(QStringLiteral("[ProvClient] ✓ Parsed SSID: %1 (length: %2)").arg(status.ssid).arg(value));
            } else {
                status.bssid = bytes;
                print(QStringLiteral("[ProvClient] ✓ Parsed BSSID: %1 (length: %2)")
                          .arg(hexText(bytes, QLatin1Char(':')))
                          .arg(value));
            }
            position += 2 + value;
        } else if (key == 0x10) {
            status.authMode = connectedFormAuthMode(value);
            print(QStringLiteral("[ProvClient] ✓ Parsed auth_mode: %1 (value: %2)")
                      .arg(enumName(*status.authMode))
                      .arg(value));
            position += 2;
        } else if (key == 0x28) {
            status.channel = value;
            print(QStringLiteral("[ProvClient] ✓ Parsed channel: %1").arg(value));
            position += 2;
        } else {
            // An unknown key stops the loop, but the fields read so far are still returned as a
            // connected status.
            print(QStringLiteral("[ProvClient] ⚠ Unknown field tag: 0x%1").arg(key, 2, 16, QLatin1Char('0')));
            break;
        }
    }
    print(QStringLiteral("[ProvClient] === Complete Response Parsed Successfully ==="));
    return status;
}

// With no fail reason set, the text is the authentication one. A known reason maps to its own
// text, and any other reason maps to the generic connection-failed text.
QString failReasonText(const prov::wifi::RespGetStatus& response)
{
    if (response.state_case() != prov::wifi::RespGetStatus::kFailReason)
        return failure_text::kAuthenticationFailed;
    switch (response.fail_reason()) {
    case prov::wifi::WIFI_CONNECT_FAILED_REASON_AUTH_ERROR:
        return failure_text::kAuthenticationFailed;
    case prov::wifi::WIFI_CONNECT_FAILED_REASON_NETWORK_NOT_FOUND:
        return failure_text::kNetworkNotFound;
    default:
        return failure_text::kConnectionFailed;
    }
}

// A device sends the reason of a failed connection right after the state (field 10), which
// the short form would pass over: it is read from the decoded reply when there is one.
QString shortFormFailReason(const QByteArray& reply, const LineSink& print)
{
    // Decodes the whole reply only to find the reason. Any decode exception is swallowed and the
    // generic text is returned.
    try {
        const prov::wifi::WifiConfigPayload payload = decodeWifiConfigPayload(reply);
        const prov::wifi::RespGetStatus& response = payload.resp_get_status();
        if (response.state_case() == prov::wifi::RespGetStatus::kFailReason) {
            print(QStringLiteral("[ProvClient] Fail Reason: %1").arg(enumName(response.fail_reason())));
            return failReasonText(response);
        }
    } catch (const std::exception&) {
        // No reason to be read: the state alone stands.
    }
    return failure_text::kConnectionFailed;
}

// The short form: byte 5 is the station state.
WifiConnectionStatus readShortForm(const QByteArray& reply, const LineSink& print)
{
    print(QStringLiteral("[ProvClient] Detected simple WiFi status response"));
    WifiConnectionStatus status;
    // Byte 5 is compared with the station-state numbers; any other value is taken as disconnected.
    switch (at(reply, 5)) {
    case prov::wifi::WIFI_STATION_STATE_CONNECTED:
        status.state = prov::wifi::WIFI_STATION_STATE_CONNECTED;
        break;
    case prov::wifi::WIFI_STATION_STATE_CONNECTING:
        status.state = prov::wifi::WIFI_STATION_STATE_CONNECTING;
        break;
    case prov::wifi::WIFI_STATION_STATE_CONNECTION_FAILED:
        status.state = prov::wifi::WIFI_STATION_STATE_CONNECTION_FAILED;
        status.error = shortFormFailReason(reply, print);
        break;
    default:
        status.state = prov::wifi::WIFI_STATION_STATE_DISCONNECTED;
        break;
    }
    status.connected = status.state == prov::wifi::WIFI_STATION_STATE_CONNECTED;
    // The form carries no SSID, so this placeholder is set whatever the state.
    status.ssid = QStringLiteral("Connecting...");
    print(QStringLiteral("[ProvClient] Parsed state from simple response: %1").arg(enumName(status.state)));
    return status;
}

// Logging only; the status itself is built in readDecoded from sta_state.
void printDetails(const prov::wifi::RespGetStatus& response, const LineSink& print)
{
    switch (response.state_case()) {
    case prov::wifi::RespGetStatus::kConnected: {
        const auto& connected = response.connected();
        print(
            QStringLiteral("[ProvClient] Connected - SSID: %1, IP: %2, channel: %3, auth: %4")
                .arg(latin1(QByteArray::fromStdString(connected.ssid())), QString::fromStdString(connected.ip4_addr()))
                .arg(connected.channel())
                .arg(enumName(connected.auth_mode())));
        break;
    }
    case prov::wifi::RespGetStatus::kFailReason:
        print(QStringLiteral("[ProvClient] Fail Reason: %1").arg(enumName(response.fail_reason())));
        break;
    case prov::wifi::RespGetStatus::kAttemptFailed:
        print(
            QStringLiteral("[ProvClient] Attempts remaining: %1").arg(response.attempt_failed().attempts_remaining()));
        break;
    case prov::wifi::RespGetStatus::STATE_NOT_SET:
        break;
    }
}

// Every failure becomes a WifiConnectionStatus::failure with a text. A decode error, a missing
// respGetStatus, or a status other than SUCCESS is checked in that order, before the station state
// is looked at.
WifiConnectionStatus readDecoded(const QByteArray& reply, const LineSink& print)
{
    prov::wifi::WifiConfigPayload payload;
    try {
        payload = decodeWifiConfigPayload(reply);
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        print(QStringLiteral("[ProvClient] Failed to parse as WiFiConfigPayload: %1").arg(text));
        return WifiConnectionStatus::failure(QStringLiteral("Failed to parse device response: %1").arg(text));
    }
    if (!payload.has_resp_get_status()) {
        print(QStringLiteral("[ProvClient] Missing respGetStatus in payload"));
        return WifiConnectionStatus::failure(QStringLiteral("Missing respGetStatus in WiFi status response"));
    }
    const prov::wifi::RespGetStatus& response = payload.resp_get_status();
    if (response.status() != prov::SUCCESS) {
        print(QStringLiteral("[ProvClient] Failed to get WiFi status: %1").arg(enumName(response.status())));
        return WifiConnectionStatus::failure(
            QStringLiteral("Status request failed: %1").arg(enumName(response.status())));
    }
    print(QStringLiteral("[ProvClient] WiFi status - State: %1").arg(enumName(response.sta_state())));
    printDetails(response, print);

    WifiConnectionStatus status;
    // When the state is connected but the connected message is not set, the accessors give default
    // values, so the result has empty texts and zero numbers.
    switch (response.sta_state()) {
    case prov::wifi::WIFI_STATION_STATE_CONNECTED: {
        const auto& connected = response.connected();
        status.connected = true;
        status.state = prov::wifi::WIFI_STATION_STATE_CONNECTED;
        status.ssid = latin1(QByteArray::fromStdString(connected.ssid()));
        status.ipAddress = QString::fromStdString(connected.ip4_addr());
        status.channel = connected.channel();
        status.authMode = connected.auth_mode();
        status.bssid = QByteArray::fromStdString(connected.bssid());
        break;
    }
    case prov::wifi::WIFI_STATION_STATE_CONNECTING:
        status.state = prov::wifi::WIFI_STATION_STATE_CONNECTING;
        status.error = QStringLiteral("Device is connecting to WiFi");
        break;
    // The error text comes from failReasonText, the same mapping the short form uses.
    case prov::wifi::WIFI_STATION_STATE_CONNECTION_FAILED:
        status.state = prov::wifi::WIFI_STATION_STATE_CONNECTION_FAILED;
        status.error = failReasonText(response);
        break;
    default:
        // Disconnected, and any state number the schema does not know.
        status.state = prov::wifi::WIFI_STATION_STATE_DISCONNECTED;
        status.error = QStringLiteral("Device is disconnected from WiFi");
        break;
    }
    return status;
}

} // namespace

WifiConnectionStatus readWifiStatusReply(const QByteArray& reply, const LineSink& print)
{
    const qsizetype n = reply.size();
    // Tested before the size ranges, because a two-byte reply would otherwise go to readDecoded.
    // The SSID is a placeholder, since this form carries none.
    if (n == 2 && at(reply, 0) == 0xff && at(reply, 1) == 0xff) {
        print(QStringLiteral("[ProvClient] Device disconnected after WiFi configuration - treating as success"));
        WifiConnectionStatus status;
        status.connected = true;
        status.ssid = QStringLiteral("Connected");
        status.state = prov::wifi::WIFI_STATION_STATE_CONNECTED;
        return status;
    }
    // A reply of twenty bytes or more that is not in the connected form goes to readDecoded, never
    // to the short form.
    if (n >= kConnectedFormMinimum) {
        if (auto status = readConnectedForm(reply, print))
            return *status;
    } else if (n >= kShortFormMinimum) {
        return readShortForm(reply, print);
    }
    return readDecoded(reply, print);
}

} // namespace provisioning
