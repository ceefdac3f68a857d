#pragma once

#include "engine/binary_messenger.h"
#include "engine/event_channel.h"
#include "engine/method_channel.h"

#include "firmware/provisioning_firmware.h"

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

namespace uuids = devicesim::uuids;
using devicesim::JoinOutcome;
using devicesim::LinkDrop;
using devicesim::SimulatedNetwork;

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
// the channels, speaking the central's channel wire format, with the provisioning GATT service
// and the device's firmware behind it. The public members shape the device; set them before
// the exchange.
class SimulatedDevice : public devicesim::ProvisioningFirmware {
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

    // GATT layout: services in order, each with its characteristics in order.
    devicesim::GattLayout services = devicesim::provisioningLayout();

    // Faults: a characteristic whose answers come late, or whose reads, writes or notification
    // set-up fail with a GATT error.
    QHash<QString, std::chrono::milliseconds> replyDelay;
    QSet<QString> failingReads;
    QSet<QString> failingWrites;
    QSet<QString> failingNotifications;

    // What happened.
    QList<std::chrono::milliseconds> scanTimeouts;    // one per scan started
    int scanStops = 0;                                // stop requests
    QList<std::chrono::milliseconds> connectTimeouts; // one per connection attempt
    int disconnects = 0;
    QList<GattOperation> operations;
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
    void dropLinkIfAsked();
    bool hasCharacteristic(const QString& service, const QString& characteristic) const;

    engine::BinaryMessenger& messenger_;
    std::optional<engine::EventSink> sink_;
    bool connected_ = false;
    // The running scan: its timers live in it, so ending the scan cancels them.
    std::unique_ptr<QObject> scan_;
    QList<SimulatedAdvertiser> heard_;
};

} // namespace testsupport
