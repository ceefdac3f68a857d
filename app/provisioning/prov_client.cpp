/*
 * Drives a provisioning session with a device through a ProvTransport: a Security0 handshake, then
 * Wi-Fi scanning and joining. Each step is a QCoro coroutine awaiting transport round trips.
 * establishSession sets sessionEstablished_, which startWifiScan, joinWifi and getWifiStatus
 * require before sending anything. Scan traffic goes as plain bytes to the scan endpoint. Config
 * and status traffic go through sendReceiveCustomData, which wraps each exchange in security_'s
 * encrypt and decrypt on the config endpoint. Coroutines that await hold a QPointer to the client
 * and test it after each await, so a client destroyed while suspended is never touched again.
 */
#include "provisioning/prov_client.h"

#include "provisioning/console.h"
#include "provisioning/proto/config_payload.h"
#include "provisioning/proto/status_reply.h"

#include <QCoro/QCoroTimer>
#include <QPointer>

#include <algorithm>
#include <optional>

namespace provisioning {

namespace {

const QString kPrefix = QStringLiteral("[ProvClient]");

// Lines from this class get the prefix here. The proto readers are given printLine directly
// because their texts already carry it.
void print(const QString& text) { printLine(kPrefix + QLatin1Char(' ') + text); }

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

// The client owns the transport from here on; the security and timing values are stored as passed.
ProvClient::ProvClient(std::unique_ptr<ProvTransport> transport, Security0 security, ProvClientTiming timing,
                       QObject* parent)
    : QObject(parent), transport_(std::move(transport)), security_(security), timing_(timing)
{
}

ProvClient::~ProvClient() = default;

QCoro::Task<bool> ProvClient::establishSession()
{
    print(QStringLiteral("Starting session establishment"));
    print(QStringLiteral("Starting Security0 handshake"));
    // Each co_await can resume after the client is gone, so self is checked before any member is
    // used again.
    QPointer<ProvClient> self(this);
    try {
        const QByteArray request = sessionRequest();
        dumpBytes(kPrefix, QStringLiteral("Session request"), request);
        // Any non-empty reply counts as a completed handshake; its content is not inspected.
        const QByteArray reply = co_await transport_->sendReceive(QString::fromLatin1(endpoint::kSession), request);
        if (!self)
            co_return false;
        dumpBytes(kPrefix, QStringLiteral("Session response"), reply);
        if (reply.isEmpty()) {
            print(QStringLiteral("Empty response from device"));
            co_return false;
        }
        print(QStringLiteral("Security0 handshake completed successfully"));
        sessionEstablished_ = true;
        co_return true;
    } catch (const std::exception& error) {
        print(QStringLiteral("Failed to establish session: %1").arg(errorText(error)));
        co_return false;
    }
}

QCoro::Task<QList<WifiAP>> ProvClient::startWifiScan()
{
    if (!sessionEstablished_) {
        print(QStringLiteral("Cannot scan WiFi - session not established"));
        co_return {};
    }
    QPointer<ProvClient> self(this);
    const QString scanEndpoint = QString::fromLatin1(endpoint::kWifiScan);
    try {
        print(QStringLiteral("Starting WiFi scan with correct message format"));
        const QByteArray start = scanStartRequest();
        dumpBytes(kPrefix, QStringLiteral("Scan start request"), start);
        print(QStringLiteral("Using Security0 - sending unencrypted scan start request"));
        // The start reply is only logged; the status polls that follow decide whether the scan
        // ran.
        const QByteArray startReply = co_await transport_->sendReceive(scanEndpoint, start);
        if (!self)
            co_return {};
        print(QStringLiteral("Scan start response received, length: %1").arg(startReply.size()));
        dumpBytes(kPrefix, QStringLiteral("Scan start response"), startReply);
        print(QStringLiteral("Checking scan status..."));

        // Made once, outside the loop, so each poll only updates the fields its reply carries. A
        // finished flag set by an earlier poll stays set.
        ScanStatus status;
        // At most kScanStatusPolls status requests are sent, with a wait of
        // timing_.scanPollInterval after each unfinished one.
        for (int attempt = 1; attempt <= kScanStatusPolls; ++attempt) {
            print(QStringLiteral("Poll attempt %1/%2").arg(attempt).arg(kScanStatusPolls));
            print(QStringLiteral("Using Security0 - checking scan status"));
            const QByteArray reply = co_await transport_->sendReceive(scanEndpoint, scanStatusRequest());
            if (!self)
                co_return {};
            dumpBytes(kPrefix, QStringLiteral("Scan status response"), reply);
            // readScanStatusReply reports a cut-short reply on the console instead of throwing, so
            // such a reply just leads to the next poll.
            readScanStatusReply(reply, status, printLine);
            print(QStringLiteral("Status check: scanFinished=%1, resultCount=%2")
                      .arg(boolText(status.finished))
                      .arg(status.resultCount));
            if (status.finished)
                break;
            print(QStringLiteral("Scan not finished, waiting 1 second..."));
            co_await QCoro::sleepFor(timing_.scanPollInterval);
            if (!self)
                co_return {};
        }
        if (!status.finished) {
            print(QStringLiteral("Scan timeout after %1 attempts").arg(kScanStatusPolls));
            co_return {};
        }
        print(QStringLiteral("Scan completed, found %1 networks").arg(status.resultCount));
        // With no results reported, no results request is sent at all.
        if (status.resultCount == 0) {
            print(QStringLiteral("No networks found, skipping CmdScanResult request"));
            co_return {};
        }
        // Awaited inside the try, so exceptions from batch fetching are also turned into an empty
        // list here.
        co_return co_await fetchScanResults(status.resultCount);
    } catch (const std::exception& error) {
        print(QStringLiteral("Error scanning WiFi: %1").arg(errorText(error)));
        co_return {};
    }
}

// Results come in batches, the first small, so that a device with little memory never has to
// build a large reply; the client never asks for more entries than the device reported.
QCoro::Task<QList<WifiAP>> ProvClient::fetchScanResults(std::uint64_t count)
{
    // Batches are requested until the reported count is reached, a reply is not in the entries
    // outcome, or a batch comes back short. Every access point gathered up to that point is
    // returned.
    print(QStringLiteral("Requesting scan results using memory-safe batching..."));
    QPointer<ProvClient> self(this);
    const QString scanEndpoint = QString::fromLatin1(endpoint::kWifiScan);
    QList<WifiAP> total;
    std::uint64_t startIndex = 0;
    // Only the first request uses kFirstBatch; after it, each request asks for everything left,
    // capped at kLargestBatch.
    std::uint64_t nextBatch = kFirstBatch;
    bool firstBatch = true;
    while (startIndex < count) {
        const std::uint64_t remaining = count - startIndex;
        // The batch size is clamped to between 1 and kLargestBatch, then cut to what remains. For
        // example, with count 3 and nothing fetched yet, no request asks for more than 3.
        const std::uint64_t requested = std::min(std::clamp<std::uint64_t>(nextBatch, 1, kLargestBatch), remaining);
        print(QStringLiteral("Requesting batch: start_index=%1, count=%2 (remaining: %3)")
                  .arg(startIndex)
                  .arg(requested)
                  .arg(remaining));
        print(QStringLiteral("Using Security0 - requesting scan results"));
        const QByteArray reply =
            co_await transport_->sendReceive(scanEndpoint, scanResultsRequest(startIndex, requested));
        if (!self)
            co_return {};
        print(QStringLiteral("Results response received, length: %1").arg(reply.size()));
        dumpBytes(kPrefix, QStringLiteral("Scan results response"), reply);
        print(QStringLiteral("Attempting to parse response manually..."));
        const ScanResultReply batch = readScanResultReply(reply, printLine);
        // A reply without a result field, or one that failed to read, ends fetching; earlier
        // batches are kept.
        if (batch.outcome != ScanResultReply::Outcome::entries)
            break;

        const auto received = static_cast<std::uint64_t>(batch.accessPoints.size());
        print(QStringLiteral("Successfully parsed %1 WiFi networks in this batch").arg(received));
        total.append(batch.accessPoints);
        print(QStringLiteral("Added %1 networks to total list (now %2 total)").arg(received).arg(total.size()));
        // A short batch is taken as the end of the results. That includes entries the reader
        // dropped for having no SSID, and lists cut off at an unexpected tag.
        if (received < requested) {
            print(QStringLiteral("Received fewer results than requested (%1 < %2), scan complete")
                      .arg(received)
                      .arg(requested));
            break;
        }
        // Here received equals requested, so the next request starts just after this batch.
        startIndex += received;
        // Computes how many results are left after this batch, capped at kLargestBatch, as the
        // size of the next request.
        nextBatch = std::min(startIndex < count ? count - startIndex : 0, kLargestBatch);
        print((firstBatch ? QStringLiteral("First batch complete. Next batch size set to remaining=%1")
                          : QStringLiteral("Subsequent batch. Next batch size set to remaining=%1"))
                  .arg(nextBatch));
        firstBatch = false;
    }
    print(QStringLiteral("Total networks found: %1").arg(total.size()));
    co_return total;
}

// Reduces the join outcome to whether the device joined.
QCoro::Task<bool> ProvClient::configureWifi(QString ssid, QString password)
{
    const WifiJoinOutcome outcome = co_await joinWifi(std::move(ssid), std::move(password));
    co_return outcome.hasJoined();
}

QCoro::Task<WifiJoinOutcome> ProvClient::joinWifi(QString ssid, QString password)
{
    if (!sessionEstablished_) {
        print(QStringLiteral("Cannot configure WiFi - session not established"));
        co_return WifiJoinOutcome::failed(QStringLiteral("Session not established"));
    }
    QPointer<ProvClient> self(this);
    // Returned whenever the client is destroyed during an await.
    const WifiJoinOutcome gone = WifiJoinOutcome::failed(QStringLiteral("The connection to the device was closed"));
    try {
        print(QStringLiteral("Configuring WiFi for SSID: %1").arg(ssid));
        // Carries the passphrase: never dumped.
        const QByteArray setConfig = setConfigRequest(ssid, password);
        print(QStringLiteral("Sending WiFi config data"));
        const QByteArray setReply = co_await sendReceiveCustomData(setConfig);
        if (!self)
            co_return gone;
        // Exceptions from building, sending or reading these messages are caught below and become
        // a failed outcome with their text.
        const prov::Status setStatus = decodeWifiConfigPayload(setReply).resp_set_config().status();
        if (setStatus != prov::SUCCESS) {
            const QString text = QStringLiteral("Failed to set WiFi config: %1").arg(enumName(setStatus));
            print(text);
            co_return WifiJoinOutcome::failed(text);
        }

        print(QStringLiteral("WiFi config set successfully, applying configuration..."));
        const QByteArray applyReply = co_await sendReceiveCustomData(applyConfigRequest());
        if (!self)
            co_return gone;
        // The apply step runs only after the set step reported SUCCESS, and its own status must be
        // SUCCESS before polling starts.
        const prov::Status applyStatus = decodeWifiConfigPayload(applyReply).resp_apply_config().status();
        if (applyStatus != prov::SUCCESS) {
            const QString text = QStringLiteral("Failed to apply WiFi config: %1").arg(enumName(applyStatus));
            print(text);
            co_return WifiJoinOutcome::failed(text);
        }

        print(QStringLiteral("WiFi configuration applied successfully"));
        print(QStringLiteral("Waiting 1 second for device to process WiFi connection..."));
        // Waits timing_.afterApply before the first status poll.
        co_await QCoro::sleepFor(timing_.afterApply);
        if (!self)
            co_return gone;
        print(QStringLiteral("Starting continuous WiFi status polling..."));
        // The join outcome is whatever the status polling reports.
        const WifiJoinOutcome outcome = co_await _pollWifiConnectionStatus();
        co_return outcome;
    } catch (const std::exception& error) {
        const QString text = QStringLiteral("Error configuring WiFi: %1").arg(errorText(error));
        print(text);
        co_return WifiJoinOutcome::failed(text);
    }
}

// Encrypts, sends to the config endpoint, then decrypts the reply. Errors are logged and rethrown,
// so the caller's own handler still decides the result. If the client is gone, it returns an empty
// array.
QCoro::Task<QByteArray> ProvClient::sendReceiveCustomData(QByteArray data)
{
    QPointer<ProvClient> self(this);
    try {
        const QByteArray request = co_await security_.encrypt(std::move(data));
        if (!self)
            co_return QByteArray();
        const QByteArray reply = co_await transport_->sendReceive(QString::fromLatin1(endpoint::kConfig), request);
        if (!self)
            co_return QByteArray();
        co_return co_await security_.decrypt(reply);
    } catch (const std::exception& error) {
        print(QStringLiteral("Error in data exchange: %1").arg(errorText(error)));
        throw;
    }
}

// Any std::exception raised while asking becomes a failure status, so callers get a status rather
// than an exception.
QCoro::Task<WifiConnectionStatus> ProvClient::getWifiStatus()
{
    if (!sessionEstablished_) {
        print(QStringLiteral("Cannot get WiFi status - session not established"));
        co_return WifiConnectionStatus::failure(QStringLiteral("Session not established"));
    }
    QPointer<ProvClient> self(this);
    try {
        print(QStringLiteral("Getting WiFi connection status..."));
        const QByteArray request = getStatusRequest();
        dumpBytes(kPrefix, QStringLiteral("Status request"), request);
        print(QStringLiteral("Sending WiFi status request"));
        const QByteArray reply = co_await sendReceiveCustomData(request);
        // A default status is returned if the client is gone. The caller's own self test then ends
        // its loop.
        if (!self)
            co_return WifiConnectionStatus();
        dumpBytes(kPrefix, QStringLiteral("Status response"), reply);
        // readWifiStatusReply turns any reply into a status, so this step adds no error handling
        // of its own.
        co_return readWifiStatusReply(reply, printLine);
    } catch (const std::exception& error) {
        const QString text = errorText(error);
        print(QStringLiteral("Error getting WiFi status: %1").arg(text));
        co_return WifiConnectionStatus::failure(QStringLiteral("Error getting status: %1").arg(text));
    }
}

// Polls up to timing.statusPollAttempts times and ends at the first status that decides the join.
QCoro::Task<WifiJoinOutcome> ProvClient::_pollWifiConnectionStatus()
{
    QPointer<ProvClient> self(this);
    const WifiJoinOutcome gone = WifiJoinOutcome::failed(QStringLiteral("The connection to the device was closed"));
    // A local copy, so the loop bound and the waits never read a member of the client.
    const ProvClientTiming timing = timing_;
    const QString lostLink = QStringLiteral("Device disconnected - treating as success (device connected to WiFi)");
    for (int attempt = 1; attempt <= timing.statusPollAttempts; ++attempt) {
        // True when a further attempt follows, so the last attempt neither waits nor promises
        // another poll.
        const bool another = attempt < timing.statusPollAttempts;
        print(QStringLiteral("Polling WiFi status (attempt #%1)...").arg(attempt));
        std::optional<QString> unexpected;
        try {
            const WifiConnectionStatus status = co_await getWifiStatus();
            if (!self)
                co_return gone;
            print(QStringLiteral("Polling result - State: %1, Connected: %2")
                      .arg(enumName(status.state), boolText(status.connected)));
            // Checked in this order: connected means joined, a failed connection ends with the
            // device's reason, and a lost-link error text also counts as joined.
            if (status.connected) {
                print(QStringLiteral("WiFi connection successful!"));
                co_return WifiJoinOutcome::joined();
            }
            if (status.state == prov::wifi::WIFI_STATION_STATE_CONNECTION_FAILED) {
                print(QStringLiteral("WiFi connection failed: %1").arg(status.error.value_or(QString())));
                co_return WifiJoinOutcome::fromFailedStatus(status);
            }
            // A status whose error text isLostConnection accepts is taken as joined rather than as
            // a failure.
            if (status.error && isLostConnection(*status.error)) {
                print(lostLink);
                co_return WifiJoinOutcome::joined();
            }
            if (another)
                print(QStringLiteral("Still connecting, waiting 2 seconds..."));
        } catch (const std::exception& error) {
            // The text is kept and handled after the handler, using the same lost-link rule as for
            // status error texts. Any other error is logged and polling goes on.
            unexpected = errorText(error);
        }
        if (unexpected) {
            print(QStringLiteral("Error during WiFi status polling: %1").arg(*unexpected));
            if (isLostConnection(*unexpected)) {
                print(lostLink);
                co_return WifiJoinOutcome::joined();
            }
            if (another)
                print(QStringLiteral("Continuing to poll despite error..."));
        }
        if (another) {
            co_await QCoro::sleepFor(timing.statusPollInterval);
            if (!self)
                co_return gone;
        }
    }
    // Every attempt ended without a connected, failed or lost-link result.
    print(QStringLiteral("WiFi status polling stopped after %1 attempts without a result")
              .arg(timing.statusPollAttempts));
    co_return WifiJoinOutcome::failed(QStringLiteral("The device did not report joining the network"));
}

} // namespace provisioning

#include "moc_prov_client.cpp"
