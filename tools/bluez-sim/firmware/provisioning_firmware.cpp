/*
 * Plays the device's firmware behind its provisioning characteristics. reactToWrite routes each
 * write by its lowercased UUID to scanReply, configReply or the session and identifier answers,
 * which decode requests with wire::fields. write stores the reply in values_ so that the next read
 * returns it. Counters for scan polls, status queries and result requests carry state between
 * writes. Starting a scan or setting a configuration resets the matching counter. Link drops are
 * flagged through dropNow_, either while a status write is answered or, after an apply, on the
 * next read of the config characteristic.
 */
#include "provisioning_firmware.h"

#include "device_wire.h"

namespace devicesim {

namespace {

using wire::bytesField;
using wire::varintField;

// Message types of the device's replies.
constexpr std::uint64_t kRespScanStart = 1;
constexpr std::uint64_t kRespScanStatus = 3;
constexpr std::uint64_t kRespScanResult = 5;
constexpr std::uint64_t kRespGetStatus = 1;
constexpr std::uint64_t kRespSetConfig = 3;
constexpr std::uint64_t kRespApplyConfig = 5;
constexpr std::uint64_t kStateConnecting = 1;
constexpr std::uint64_t kStateFailed = 3;
constexpr std::uint64_t kReasonAuthError = 0;
constexpr std::uint64_t kReasonNetworkNotFound = 1;
constexpr std::uint64_t kReasonUnnamed = 7;
constexpr std::uint64_t kAuthWpa2Psk = 3;

// A zero status is left out entirely, in the same way the firmware omits fields at their default
// value.
QByteArray statusField(int number, std::uint64_t status)
{
    return status == 0 ? QByteArray() : varintField(number, status);
}

QByteArray resultEntry(const SimulatedNetwork& network)
{
    // RSSI travels as an int32 varint: a negative value takes ten bytes.
    return bytesField(1, network.ssid) + varintField(2, std::uint64_t(network.channel)) +
           varintField(3, std::uint64_t(std::int64_t(network.rssi))) + bytesField(4, network.bssid) +
           varintField(5, std::uint64_t(network.auth));
}

} // namespace

// Two services: generic access with the device name first, then the provisioning service with its
// seven characteristics in this order.
GattLayout provisioningLayout()
{
    return {
        {uuids::kGenericAccess, {uuids::kDeviceName}},
        {uuids::kService,
         {uuids::kControl, uuids::kWifiScan, uuids::kSession, uuids::kConfig, uuids::kProtoVersion, uuids::kCustomData,
          uuids::kIdentifier}},
    };
}

bool ProvisioningFirmware::write(const QString& characteristic, const QByteArray& request)
{
    const QString uuid = characteristic.toLower();
    const std::optional<QByteArray> own = reactToWrite(uuid, request);
    // Only a failed result request yields no reply. The write is then refused, and the previous
    // value stays readable.
    if (!own)
        return false;
    // An override that returns nullopt keeps the firmware's reply. In both cases the firmware's
    // own handling, counters included, has already run.
    const std::optional<QByteArray> reply = replyOverride ? replyOverride(uuid, request) : std::nullopt;
    values_.insert(uuid, reply.value_or(*own));
    return true;
}

QByteArray ProvisioningFirmware::read(const QString& characteristic)
{
    const QString uuid = characteristic.toLower();
    // After an apply, the first read of the config characteristic, which fetches the apply reply,
    // arms the link drop.
    if (dropAfterNextRead_ && uuid == uuids::kConfig) {
        dropAfterNextRead_ = false;
        dropNow_ = true;
    }
    return values_.value(uuid);
}

std::optional<QByteArray> ProvisioningFirmware::reactToWrite(const QString& characteristic, const QByteArray& request)
{
    if (characteristic == uuids::kSession) {
        // SessionData { sec0 { msg: S0_Session_Response, sr {} } }
        return answersSession ? bytesField(10, varintField(1, 1) + bytesField(21, {})) : QByteArray();
    }
    if (characteristic == uuids::kWifiScan)
        return scanReply(request);
    if (characteristic == uuids::kConfig)
        return configReply(request);
    if (characteristic == uuids::kCustomData)
        receivedUserId = request;
    if (characteristic == uuids::kIdentifier)
        return request == QByteArray(1, '\0') ? identifierValue : QByteArray();
    return QByteArray();
}

std::optional<QByteArray> ProvisioningFirmware::scanReply(const QByteArray& request)
{
    const auto fields = wire::fields(request);
    // Field 1 is the request's message type. A missing field decodes as 0, which is a scan start.
    switch (fields.value(1).number) {
    case 0:
        statusPolls_ = 0;
        return varintField(1, kRespScanStart) + bytesField(11, {});
    case 2: {
        ++statusPolls_;
        QByteArray status;
        // With statusPollsBeforeFinished 2, polls 1 and 2 return an empty status, and poll 3
        // reports finished together with the count; a count of zero is omitted.
        if (statusPolls_ > statusPollsBeforeFinished) {
            status = varintField(1, 1);
            const std::uint64_t count = reportedCount.value_or(std::uint64_t(networks.size()));
            if (count)
                status += varintField(2, count);
        }
        return varintField(1, kRespScanStatus) + bytesField(13, status);
    }
    case 4: {
        ++resultRequestCount_;
        const auto command = wire::fields(fields.value(14).bytes);
        const std::uint64_t start = command.value(1).number;
        const std::uint64_t count = command.value(2).number;
        // The request is logged before the failure check, so a failed request is recorded too.
        resultRequests.append({start, count});
        // resultRequestCount_ is never reset, unlike statusPolls_, so the n-th request is counted
        // across all scans.
        if (failResultsRequest && resultRequestCount_ == *failResultsRequest)
            return std::nullopt;
        // For example, with five networks, start 2, count 10 and entriesPerBatch 2, n is 2 and
        // networks 2 and 3 are sent. A start past the end sends no entries.
        const qsizetype n = std::min<qsizetype>(qsizetype(count), entriesPerBatch.value_or(int(count)));
        QByteArray entries;
        for (const SimulatedNetwork& network : networks.mid(qsizetype(start), n))
            entries += bytesField(1, resultEntry(network));
        return varintField(1, kRespScanResult) + bytesField(15, entries);
    }
    default:
        return QByteArray();
    }
}

QByteArray ProvisioningFirmware::configReply(const QByteArray& request)
{
    const auto fields = wire::fields(request);
    switch (fields.value(1).number) {
    case 0:
        return statusReply();
    case 2: {
        const auto command = wire::fields(fields.value(12).bytes);
        receivedSsid = command.value(1).bytes;
        receivedPassphrase = command.value(2).bytes;
        // A new configuration restarts the connecting countdown that statusReply uses.
        statusQueries_ = 0;
        return varintField(1, kRespSetConfig) + bytesField(13, statusField(1, setConfigStatus));
    }
    case 4:
        // The drop is only armed here; read() turns it into dropNow_ once the apply reply is
        // fetched.
        if (linkDrop == LinkDrop::afterApplyReply)
            dropAfterNextRead_ = true;
        return varintField(1, kRespApplyConfig) + bytesField(15, statusField(1, applyConfigStatus));
    default:
        return {};
    }
}

// Replies as the firmware writes them: fields at their default value are left out.
QByteArray ProvisioningFirmware::statusReply()
{
    ++statusQueries_;
    // The flag is set while the status write is still being answered, before its reply is stored.
    if (linkDrop == LinkDrop::onStatusWrite)
        dropNow_ = true;
    QByteArray response;
    // With connectingReplies 2, queries 1 and 2 say connecting, and query 3 gives the outcome.
    if (statusQueries_ <= connectingReplies) {
        response = varintField(2, kStateConnecting);
    } else if (outcome == JoinOutcome::joins) {
        // The joined BSSID is that of the first scanned network, or the same default
        // SimulatedNetwork uses when there are no networks.
        const QByteArray bssid = networks.isEmpty() ? QByteArray::fromHex("a0b1c2d3e4f5") : networks.first().bssid;
        response =
            bytesField(11, bytesField(1, ipAddress) + varintField(2, kAuthWpa2Psk) + bytesField(3, receivedSsid) +
                               bytesField(4, bssid) + varintField(5, std::uint64_t(joinedChannel)));
    } else if (outcome == JoinOutcome::wrongPassword) {
        // A reason is a member of a oneof: written even at its default value.
        response = varintField(2, kStateFailed) + varintField(10, kReasonAuthError);
    } else if (outcome == JoinOutcome::networkNotFound) {
        response = varintField(2, kStateFailed) + varintField(10, kReasonNetworkNotFound);
    } else {
        response = varintField(2, kStateFailed) + varintField(10, kReasonUnnamed);
    }
    return varintField(1, kRespGetStatus) + bytesField(11, response);
}

} // namespace devicesim
