#pragma once

#include "engine/method_channel.h"

#include <QBluetoothDeviceInfo>
#include <QCborArray>
#include <QBluetoothUuid>
#include <QByteArray>
#include <QList>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyController>
#include <QLowEnergyDescriptor>
#include <QLowEnergyService>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <deque>
#include <optional>

namespace host {

// The link to one device: its controller, its services and the GATT operations on them. Qt
// reports a failed operation without saying which, so operations run one at a time, in the
// order they were asked for. Once the link is lost every call fails with "not connected".
class GattLink final : public QObject {
    Q_OBJECT
public:
    explicit GattLink(const QBluetoothDeviceInfo& device, QObject* parent = nullptr);
    ~GattLink() override;

    // A GATT operation that the device never answers fails after this long, so that one lost
    // answer cannot stall the queue.
    static constexpr std::chrono::seconds kOperationGuard{30};
    // The ATT default, in force until the exchange.
    static constexpr int kDefaultMtu = 23;
    static constexpr std::chrono::milliseconds kMtuExchangeWait{1000};

    void connectTo(std::chrono::milliseconds timeout, engine::MethodResult result);
    void discoverServices(engine::MethodResult result);
    // Qt gives a central no way to ask for an MTU: the stack exchanges one by itself once
    // connected (BlueZ up to its own configured maximum). The answer is the MTU granted, as
    // soon as the exchange is in, or what is in force after a short wait for it.
    void requestMtu(int requested, engine::MethodResult result);
    void read(const QBluetoothUuid& service, const QBluetoothUuid& characteristic, engine::MethodResult result);
    void write(const QBluetoothUuid& service, const QBluetoothUuid& characteristic, const QByteArray& value,
               engine::MethodResult result);
    void setNotify(const QBluetoothUuid& service, const QBluetoothUuid& characteristic, bool enable,
                   bool forceIndications, engine::MethodResult result);
    void disconnectFrom();

signals:
    // The link is gone (disconnected, or the connection attempt failed); the owner drops it.
    void closed();

private:
    struct Operation {
        enum class Kind { read, write, descriptorWrite };
        Kind kind = Kind::read;
        QPointer<QLowEnergyService> service;
        QBluetoothUuid characteristic;
        QByteArray value;
        bool enable = false;           // notifications on or off
        bool forceIndications = false; // indications even where notifications are offered
        engine::MethodResult result;
    };

    bool linked() const;
    QCborArray serviceList() const;
    QLowEnergyService* service(const QBluetoothUuid& uuid) const;
    void watch(QLowEnergyService* service);
    void serviceSettled(QLowEnergyService* service);
    void enqueue(Operation operation, const QBluetoothUuid& serviceUuid);
    void startNext();
    void finish(const QCborValue& value);
    void fail(const QString& code, const QString& message);
    void answerMtuRequests();
    void close(const QString& code, const QString& message);

    QLowEnergyController* controller_;
    std::optional<engine::MethodResult> pendingConnect_;
    QList<engine::MethodResult> pendingDiscovery_;
    QTimer connectTimer_;
    QTimer operationGuard_;
    QTimer mtuWait_;
    QList<engine::MethodResult> pendingMtu_;
    QList<QLowEnergyService*> services_; // in discovery order
    QSet<QLowEnergyService*> discovering_;
    bool discovered_ = false;
    std::deque<Operation> queue_;
    std::optional<Operation> current_;
    bool closed_ = false;
};

} // namespace host
