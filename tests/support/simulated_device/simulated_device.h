#pragma once

#include "engine/binary_messenger.h"
#include "engine/event_channel.h"
#include "engine/method_channel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace testsupport {

// The identifiers an unprovisioned device offers, written out here on their own so that a
// wrong constant in the client does not go unnoticed.
namespace uuids {
inline const QString kService = QStringLiteral("1775244d-6b43-439b-877c-060f2d9bed07");
inline const QString kControl = QStringLiteral("1775ff4f-6b43-439b-877c-060f2d9bed07");
inline const QString kWifiScan = QStringLiteral("1775ff50-6b43-439b-877c-060f2d9bed07");
inline const QString kSession = QStringLiteral("1775ff51-6b43-439b-877c-060f2d9bed07");
inline const QString kConfig = QStringLiteral("1775ff52-6b43-439b-877c-060f2d9bed07");
inline const QString kProtoVersion = QStringLiteral("1775ff53-6b43-439b-877c-060f2d9bed07");
inline const QString kCustomData = QStringLiteral("1775ff54-6b43-439b-877c-060f2d9bed07");
inline const QString kIdentifier = QStringLiteral("1775ff55-6b43-439b-877c-060f2d9bed07");
inline const QString kGenericAccess = QStringLiteral("00001800-0000-1000-8000-00805f9b34fb");
inline const QString kDeviceName = QStringLiteral("00002a00-0000-1000-8000-00805f9b34fb");
} // namespace uuids

// One network the device sees in its Wi-Fi scan.
struct SimulatedNetwork {
    QByteArray ssid;
    int channel = 1;
    int rssi = -50;
    QByteArray bssid = QByteArray::fromHex("a0b1c2d3e4f5");
    int auth = 3;
};

// How the device fares when it tries the Wi-Fi credentials.
// connectionFailed gives a reason number that the schema does not name, as newer firmware may.
enum class JoinOutcome { joins, wrongPassword, networkNotFound, connectionFailed };

// When the device drops the Bluetooth LE link after taking a configuration.
enum class LinkDrop {
    never,
    afterApplyReply, // once the apply reply was read: the next status write finds no link
    onStatusWrite,   // while answering the status write: its reply can no longer be read
};

// One GATT operation as the central asked for it.
struct GattOperation {
    QString method;
    QString characteristic;
    QByteArray value;
    bool forceIndications = false;
};

// Another device in radio range of the central: heard in a scan, but it takes no connection.
struct SimulatedAdvertiser {
    QString remoteId;
    QString platformName;
    QStringList advertisedServices;
    int rssi = -60;
    std::chrono::milliseconds heardAfter{0}; // from the start of the scan
};

// An unprovisioned device behind a fake Bluetooth LE central: the handlers on the host end of
// the channels, speaking the central's channel wire format, with the provisioning GATT service.
// A write to an endpoint characteristic is answered by the value read from it afterwards, as
// the firmware does. The public members shape the device; set them before the exchange.
class SimulatedDevice {
public:
    static inline const QString kRemoteId = QStringLiteral("AA:BB:CC:DD:EE:01");

    explicit SimulatedDevice(engine::BinaryMessenger& hostEnd);
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    // Radio and advertisement.
    bool adapterPresent = true;
    QString platformName = QStringLiteral("Nimbrel Kitchen");
    QStringList advertisedServices{uuids::kService};
    int advertisedRssi = -48;
    std::chrono::milliseconds heardAfter{0}; // from the start of the scan
    int maxMtu = 247;

    // The central's scan: each event carries every device heard since the scan started, in
    // the order first heard; an event is sent when a device is first heard and, when given,
    // again at this interval while the scan runs, as advertisements repeat. The scan ends at
    // its time-out or when the central is asked to stop.
    QList<SimulatedAdvertiser> neighbours;
    std::optional<std::chrono::milliseconds> repeatReportsEvery;

    // Identity: a write of the single byte 0x00 to the identifier characteristic makes it
    // read this value; before such a write it reads empty, and any other write empties it.
    QByteArray identifierValue = QByteArrayLiteral("NIM-7F3A21");

    // GATT layout: services in order, each with its characteristics in order.
    QList<std::pair<QString, QStringList>> services{
        {uuids::kGenericAccess, {uuids::kDeviceName}},
        {uuids::kService,
         {uuids::kControl, uuids::kWifiScan, uuids::kSession, uuids::kConfig, uuids::kProtoVersion,
          uuids::kCustomData, uuids::kIdentifier}},
    };

    // Provisioning session.
    bool answersSession = true; // false: the session reply is empty

    // Wi-Fi scan.
    QList<SimulatedNetwork> networks;
    int statusPollsBeforeFinished = 0;          // status replies that say "not finished" first
    std::optional<std::uint64_t> reportedCount; // the count the device claims; default: all networks
    std::optional<int> entriesPerBatch;          // at most this many entries in one result reply
    std::optional<int> failResultsRequest;       // the n-th result request (from 1) fails to write

    // Wi-Fi configuration.
    JoinOutcome outcome = JoinOutcome::joins;
    int connectingReplies = 0; // status replies that say "connecting" before the outcome
    std::uint64_t setConfigStatus = 0;
    std::uint64_t applyConfigStatus = 0;
    LinkDrop linkDrop = LinkDrop::never;
    QByteArray ipAddress = QByteArrayLiteral("192.168.4.20");
    int joinedChannel = 6;

    // Faults: a characteristic whose answers come late, or whose reads, writes or notification
    // set-up fail with a GATT error.
    QHash<QString, std::chrono::milliseconds> replyDelay;
    QSet<QString> failingReads;
    QSet<QString> failingWrites;
    QSet<QString> failingNotifications;
    // A reply of the test's own for a write to a characteristic; none keeps the device's reply.
    std::function<std::optional<QByteArray>(const QString& characteristic, const QByteArray& request)> replyOverride;

    // What happened.
    QList<std::chrono::milliseconds> scanTimeouts;    // one per scan started
    int scanStops = 0;                                // stop requests
    QList<std::chrono::milliseconds> connectTimeouts; // one per connection attempt
    int disconnects = 0;
    QList<GattOperation> operations;
    QList<std::pair<std::uint64_t, std::uint64_t>> resultRequests; // start index, count
    QByteArray receivedSsid;
    QByteArray receivedPassphrase;
    QByteArray receivedUserId;
    bool connected() const { return connected_; }
    bool scanning() const { return scan_ != nullptr; }
    QList<QByteArray> writesTo(const QString& characteristic) const;
    QStringList methodsOn(const QString& characteristic) const;

    // Drops the link as a device does when it restarts.
    void dropLink() { connected_ = false; }

private:
    void handle(const engine::MethodCall& call, const engine::MethodResult& result);
    void handleGatt(const engine::MethodCall& call, const engine::MethodResult& result);
    void startScan(std::chrono::milliseconds timeout);
    void hear(const SimulatedAdvertiser& advertiser);
    void reportHeard();
    void answerLater(const QString& characteristic, std::function<void()> answer);
    bool hasCharacteristic(const QString& service, const QString& characteristic) const;
    // The value the characteristic holds after the write; none fails the write.
    std::optional<QByteArray> reactToWrite(const QString& characteristic, const QByteArray& request);
    std::optional<QByteArray> scanReply(const QByteArray& request);
    QByteArray configReply(const QByteArray& request);
    QByteArray statusReply();
    QByteArray resultEntry(const SimulatedNetwork& network) const;

    engine::BinaryMessenger& messenger_;
    std::optional<engine::EventSink> sink_;
    bool connected_ = false;
    bool dropAfterNextRead_ = false;
    int statusPolls_ = 0;
    int statusQueries_ = 0;
    int resultRequestCount_ = 0;
    QHash<QString, QByteArray> values_;
    // The running scan: its timers live in it, so ending the scan cancels them.
    std::unique_ptr<QObject> scan_;
    QList<SimulatedAdvertiser> heard_;
};

} // namespace testsupport
