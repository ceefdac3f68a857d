#pragma once

#include "scenario.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QJsonArray>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace bluezsim {

using InterfaceList = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceList>;
using ManufacturerData = QMap<quint16, QDBusVariant>;

// Registers the D-Bus types above; call once before the tree is made.
void registerDBusTypes();

// Every object the daemon shows under org.bluez: the object manager at "/", the adapter, the
// devices heard since discovery began and, while a device is connected, its GATT database with
// the device's firmware behind it. One virtual object serves the whole tree, so that the
// properties, their change signals and the object manager's view come from one map.
class BluezTree final : public QDBusVirtualObject {
public:
    static inline const QString kAdapterPath = QStringLiteral("/org/bluez/hci0");
    // The stand-in's own interface, for tests: what each device was asked.
    static inline const QString kControlPath = QStringLiteral("/org/draviks/BluezSim");
    static inline const QString kControlInterface = QStringLiteral("org.draviks.BluezSim");

    BluezTree(Scenario scenario, QDBusConnection bus, QObject* parent = nullptr);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    struct Attribute {
        enum class Kind { service, characteristic, descriptor };
        Kind kind = Kind::service;
        QString uuid;
        QString characteristicUuid; // a descriptor's characteristic
        QStringList flags;
    };
    struct Device {
        DeviceScenario scenario;
        QString path;
        bool onBus = false;
        bool connected = false;
        bool quieter = false;                // alternates the advertised RSSI
        QMap<QString, Attribute> attributes; // by path, while connected
        QSet<QString> notifying;             // characteristic UUIDs
        QJsonArray journal;
    };

    void reply(const QDBusMessage& message, const QVariantList& arguments = {});
    void refuse(const QDBusMessage& message, const QString& name, const QString& text);
    // Runs the answer after the device's delay.
    void later(Device& device, std::function<void()> answer);

    bool handleProperties(const QDBusMessage& message);
    void handleAdapter(const QDBusMessage& message);
    void handleDevice(Device& device, const QDBusMessage& message);
    void handleAttribute(Device& device, const QString& path, const QDBusMessage& message);
    void handleControl(const QDBusMessage& message);

    void addObject(const QString& path, const InterfaceList& interfaces);
    void removeObject(const QString& path);
    void setProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value);

    void startDiscovery();
    void stopDiscovery();
    void hear(Device& device);
    void advertise(Device& device);
    void connectDevice(Device& device, const QDBusMessage& message);
    void dropLink(Device& device);
    void buildGatt(Device& device);
    QString failureFor(const Device& device, const QString& characteristic, const QString& operation) const;
    void record(Device& device, const QString& operation, const QString& uuid, const QByteArray& value = {},
                const QString& type = {});
    QString journalText() const;

    Device* deviceAt(const QString& path);

    QDBusConnection bus_;
    Scenario scenario_;
    std::vector<Device> devices_;
    QMap<QString, InterfaceList> objects_;
    // The running discovery: its timers live in it, so ending discovery cancels them.
    QPointer<QObject> discovery_;
};

} // namespace bluezsim
