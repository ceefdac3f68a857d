#pragma once

#include "engine/event_channel.h"
#include "engine/method_channel.h"
#include "engine/plugin_registrar.h"

#include <QBluetoothDeviceInfo>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class QBluetoothDeviceDiscoveryAgent;

namespace host {

class GattLink;

// The Bluetooth LE central on Qt Bluetooth (BlueZ): scanning, connections and GATT operations
// for App's platform::BleCentral; the channel's wire format is described with that facade.
// Without an adapter it answers "isSupported" with false and refuses scans and connections.
class BleCentralPlugin final : public QObject, public engine::Plugin {
    Q_OBJECT
public:
    BleCentralPlugin();
    ~BleCentralPlugin() override;
    void attach(engine::BinaryMessenger& messenger) override;

private:
    void handle(const engine::MethodCall& call, const engine::MethodResult& result);
    void startScan(qint64 timeoutMs, const engine::MethodResult& result);
    void stopScan();
    void connectDevice(const QString& remoteId, qint64 timeoutMs, const engine::MethodResult& result);
    void disconnectDevice(const QString& remoteId);
    void remember(const QBluetoothDeviceInfo& device);
    void reportScanResults() const;
    GattLink* link(const QString& remoteId) const;

    QBluetoothDeviceDiscoveryAgent* agent_ = nullptr;
    QList<QBluetoothDeviceInfo> seen_;           // this scan's devices, in the order first seen
    QHash<QString, QBluetoothDeviceInfo> known_; // every device seen since start, for connecting
    QHash<QString, QPointer<GattLink>> links_;
    std::optional<engine::EventSink> sink_;
};

} // namespace host
