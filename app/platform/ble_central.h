#pragma once

#include "engine/event_channel.h"
#include "engine/method_channel.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

namespace platform {

// A Bluetooth LE device as the central knows it.
struct BleDevice {
    QString remoteId;     // the address on Linux
    QString platformName; // the name the platform knows for it; empty when none

    friend bool operator==(const BleDevice&, const BleDevice&) = default;
};

// One device seen in the current scan, with what it advertises.
struct BleScanResult {
    BleDevice device;
    QStringList advertisedServiceUuids; // as the platform reports them
    int rssi = 0;

    friend bool operator==(const BleScanResult&, const BleScanResult&) = default;
};

// A characteristic of a connected device, addressed by its service.
struct BleCharacteristic {
    QString remoteId;
    QString serviceUuid; // lower-case UUID text
    QString uuid;        // lower-case UUID text

    friend bool operator==(const BleCharacteristic&, const BleCharacteristic&) = default;
};

struct BleService {
    QString uuid; // lower-case UUID text
    QList<BleCharacteristic> characteristics;

    friend bool operator==(const BleService&, const BleService&) = default;
};

// The Bluetooth LE central: scanning, connections and GATT operations of the host's plug-in.
// A failure reply raises core::PlatformFailure; an operation on a device that is not (or no
// longer) connected fails with a text that contains "not connected"; an operation that outlives
// its time limit raises core::TimeoutFailure.
//
// Wire format (CBOR) of the method channel engine::channels::kBleCentral. UUIDs are lower-case
// 36-character texts; byte values are CBOR byte strings; a characteristic is addressed by
// {"remoteId": text, "serviceUuid": text, "characteristicUuid": text}, written <char> below.
//   "isSupported"         null                                  -> bool (an adapter is present)
//   "startScan"           {"timeoutMs": int}                    -> null; the plug-in stops by itself
//   "stopScan"            null                                  -> null
//   "connect"             {"remoteId", "timeoutMs": int}        -> null; never reconnects by itself
//   "disconnect"          {"remoteId"}                          -> null
//   "discoverServices"    {"remoteId"}                          -> [{"uuid": text, "characteristics": [text]}]
//   "requestMtu"          {"remoteId", "mtu": int}              -> int, the MTU now in force
//   "readCharacteristic"  <char>                                -> bytes
//   "writeCharacteristic" <char> + {"value": bytes}             -> null (a write request with response)
//   "setNotifyValue"      <char> + {"enable": bool, "forceIndications": bool} -> null
// Error codes: "unavailable" (no adapter), "not-connected" (message "device is not connected"),
// "connect-failed", "connect-timeout", "not-found" (service, characteristic or descriptor),
// "gatt-error", "scan-failed", "bad-args".
// Event channel engine::channels::kBleCentralEvents ("listen" with null): each event is
// {"scanResults": [{"remoteId": text, "platformName": text, "advertisedServiceUuids": [text],
// "rssi": int}]}, the whole list of devices seen since the current scan started.
class BleCentral : public QObject {
    Q_OBJECT
public:
    explicit BleCentral(QObject* parent = nullptr);
    explicit BleCentral(engine::BinaryMessenger& messenger, QObject* parent = nullptr);
    ~BleCentral() override;

    static constexpr std::chrono::milliseconds kDefaultOperationLimit = std::chrono::seconds(15);

    QCoro::Task<bool> isSupported() const;
    // Results arrive through scanResults(); the central ends the scan after the time-out.
    QCoro::Task<> startScan(std::chrono::milliseconds timeout) const;
    QCoro::Task<> stopScan() const;

    // Connects without automatic reconnection; the plug-in abandons the attempt at the time-out.
    QCoro::Task<> connectDevice(QString remoteId, std::chrono::milliseconds timeout) const;
    QCoro::Task<> disconnectDevice(QString remoteId) const;
    QCoro::Task<QList<BleService>> discoverServices(QString remoteId) const;
    // Gives the MTU now in force, which may differ from the one asked for.
    QCoro::Task<int> requestMtu(QString remoteId, int mtu) const;

    QCoro::Task<QByteArray> read(BleCharacteristic characteristic,
                                 std::chrono::milliseconds limit = kDefaultOperationLimit) const;
    // One write request with response.
    QCoro::Task<> write(BleCharacteristic characteristic, QByteArray value,
                        std::chrono::milliseconds limit = kDefaultOperationLimit) const;
    QCoro::Task<> setNotifyValue(BleCharacteristic characteristic, bool enable, bool forceIndications,
                                 std::chrono::milliseconds limit = kDefaultOperationLimit) const;

signals:
    // The current scan's results, in the order first seen; the first listener starts the stream.
    void scanResults(const QList<platform::BleScanResult>& results);

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    friend class ScanResultsFeed;

    void dropFeedWhenUnheard();

    engine::BinaryMessenger& messenger_;
    engine::MethodChannel calls_;
    bool subscribed_ = false;
};

} // namespace platform
