/*
 * Serves a simulated BlueZ object tree on D-Bus, shaped by a Scenario: one adapter, devices that
 * appear during discovery, and GATT attributes built when a device connects. objects_ maps each
 * path to its interfaces and their properties. addObject, removeObject and setProperty keep that
 * map and emit the matching ObjectManager or Properties signals. handleMessage routes each message
 * by interface and path. Device and attribute calls are journaled, delayed by the scenario's
 * delayMs through later, and answered from the device's firmware. Timers and lambdas hold
 * references into devices_, which the constructor fills.
 */
#include "bluez_tree.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace bluezsim {

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kGattService = QStringLiteral("org.bluez.GattService1");
const QString kGattCharacteristic = QStringLiteral("org.bluez.GattCharacteristic1");
const QString kGattDescriptor = QStringLiteral("org.bluez.GattDescriptor1");
// The descriptor uuid given to every characteristic that can notify or indicate.
const QString kConfigurationDescriptor = QStringLiteral("00002902-0000-1000-8000-00805f9b34fb");

const QString kFailed = QStringLiteral("org.bluez.Error.Failed");
const QString kNotSupported = QStringLiteral("org.bluez.Error.NotSupported");

// The characteristics that the central enables indications on before an exchange.
QStringList flagsOf(const QString& uuid)
{
    // The device name is read-only. Session and Wi-Fi scan also notify and indicate, so buildGatt
    // gives them a Notifying property and a descriptor. Everything else is read and write.
    if (uuid == devicesim::uuids::kDeviceName)
        return {QStringLiteral("read")};
    if (uuid == devicesim::uuids::kSession || uuid == devicesim::uuids::kWifiScan)
        return {QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("notify"), QStringLiteral("indicate")};
    return {QStringLiteral("read"), QStringLiteral("write")};
}

// Lowercase hex of each byte, for example bytes 01 ff give "01ff". Used in the journal.
QString hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }

// The WriteValue options dictionary arrives as a D-Bus argument; qdbus_cast unwraps it into a map.
QVariantMap optionsOf(const QVariant& argument) { return qdbus_cast<QVariantMap>(argument); }

// Four lowercase hex digits, zero-padded; for example 10 gives "000a".
QString handleText(int handle) { return QStringLiteral("%1").arg(handle, 4, 16, QLatin1Char('0')); }

} // namespace

// Must run before any of these types is sent or received on the bus.
void registerDBusTypes()
{
    qDBusRegisterMetaType<InterfaceList>();
    qDBusRegisterMetaType<ManagedObjects>();
    qDBusRegisterMetaType<ManufacturerData>();
}

BluezTree::BluezTree(Scenario scenario, QDBusConnection bus, QObject* parent)
    : QDBusVirtualObject(parent), bus_(std::move(bus)), scenario_(std::move(scenario))
{
    // Without an adapter, the tree holds no objects and no devices, so every device or adapter
    // path is refused as unknown.
    if (!scenario_.adapterPresent)
        return;
    objects_.insert(kAdapterPath, {{kAdapter,
                                    {{QStringLiteral("Address"), QStringLiteral("00:1A:7D:DA:71:13")},
                                     {QStringLiteral("AddressType"), QStringLiteral("public")},
                                     {QStringLiteral("Name"), QStringLiteral("draviks-sim")},
                                     {QStringLiteral("Alias"), QStringLiteral("draviks-sim")},
                                     {QStringLiteral("Class"), quint32(0)},
                                     {QStringLiteral("Powered"), scenario_.powered},
                                     {QStringLiteral("Discoverable"), false},
                                     {QStringLiteral("Pairable"), true},
                                     {QStringLiteral("Discovering"), false},
                                     {QStringLiteral("UUIDs"), QStringList()}}}});
    for (const DeviceScenario& device : scenario_.devices) {
        Device entry;
        entry.scenario = device;
        // For example, address "AA:BB:CC:DD:EE:FF" gives kAdapterPath + "/dev_AA_BB_CC_DD_EE_FF".
        entry.path = kAdapterPath + QStringLiteral("/dev_") +
                     QString(device.address).replace(QLatin1Char(':'), QLatin1Char('_'));
        // A device is kept here from the start but is not on the bus until discovery hears it.
        devices_.push_back(std::move(entry));
    }
}

// Lists only interface names, with no members. An unknown path yields an empty node.
QString BluezTree::introspect(const QString& path) const
{
    QString xml;
    for (const QString& interface : objects_.value(path).keys())
        xml += QStringLiteral("<interface name=\"%1\"/>").arg(interface);
    return xml;
}

// The checks run in order: introspection, properties, the root object manager, the control path,
// the adapter, then devices and their attributes. Every message gets a reply or an error, and true
// is always returned, so the connection does no handling of its own.
bool BluezTree::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    const QString path = message.path();
    const QString& interface = message.interface();
    if (interface == kIntrospectable) {
        reply(message, {QStringLiteral("<node>%1</node>").arg(introspect(path))});
    } else if (interface == kProperties) {
        if (!handleProperties(message))
            refuse(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                   QStringLiteral("no such property"));
    } else if (path == QLatin1String("/") && message.member() == QLatin1String("GetManagedObjects")) {
        ManagedObjects objects;
        for (auto object = objects_.begin(); object != objects_.end(); ++object)
            objects.insert(QDBusObjectPath(object.key()), object.value());
        reply(message, {QVariant::fromValue(objects)});
    } else if (path == kControlPath) {
        handleControl(message);
    } else if (path == kAdapterPath && objects_.contains(path)) {
        handleAdapter(message);
    } else if (Device* device = deviceAt(path); device && device->onBus) {
        if (path == device->path)
            handleDevice(*device, message);
        else if (device->attributes.contains(path))
            handleAttribute(*device, path, message);
        else
            refuse(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), path);
    } else {
        refuse(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), path);
    }
    return true;
}

void BluezTree::reply(const QDBusMessage& message, const QVariantList& arguments)
{
    bus_.send(message.createReply(arguments));
}

void BluezTree::refuse(const QDBusMessage& message, const QString& name, const QString& text)
{
    bus_.send(message.createErrorReply(name, text));
}

// A delay of 0 or less answers before the handler returns. Otherwise a single-shot timer parented
// to the tree runs the answer, so it is dropped if the tree is destroyed first.
void BluezTree::later(Device& device, std::function<void()> answer)
{
    if (device.scenario.delayMs <= 0)
        answer();
    else
        QTimer::singleShot(device.scenario.delayMs, this, std::move(answer));
}

// Returning false makes handleMessage answer UnknownProperty. That happens for no arguments, an
// unknown path, a missing or unknown property name, or a Set without exactly three arguments.
// GetAll on an unknown interface replies with an empty map.
bool BluezTree::handleProperties(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.isEmpty() || !objects_.contains(message.path()))
        return false;
    const QVariantMap properties = objects_.value(message.path()).value(arguments.at(0).toString());
    if (message.member() == QLatin1String("GetAll")) {
        reply(message, {properties});
        return true;
    }
    if (arguments.size() < 2 || !properties.contains(arguments.at(1).toString()))
        return false;
    const QString name = arguments.at(1).toString();
    if (message.member() == QLatin1String("Get")) {
        reply(message, {QVariant::fromValue(QDBusVariant(properties.value(name)))});
        return true;
    }
    if (message.member() == QLatin1String("Set") && arguments.size() == 3) {
        // Set accepts any existing property and value without checking whether it is writable, and
        // emits PropertiesChanged.
        setProperty(message.path(), arguments.at(0).toString(), name, arguments.at(2).value<QDBusVariant>().variant());
        reply(message);
        return true;
    }
    return false;
}

void BluezTree::handleAdapter(const QDBusMessage& message)
{
    const QString& member = message.member();
    if (member == QLatin1String("SetDiscoveryFilter")) {
        reply(message);
    } else if (member == QLatin1String("StartDiscovery")) {
        // Powered is read from objects_, so setting Powered over the Properties interface changes
        // this answer.
        if (!objects_.value(kAdapterPath).value(kAdapter).value(QStringLiteral("Powered")).toBool()) {
            refuse(message, QStringLiteral("org.bluez.Error.NotReady"), QStringLiteral("Resource Not Ready"));
            return;
        }
        reply(message);
        // The reply goes out before discovery starts, so the client sees it before any
        // InterfacesAdded signal.
        startDiscovery();
    } else if (member == QLatin1String("StopDiscovery")) {
        if (!discovery_) {
            refuse(message, kFailed, QStringLiteral("No discovery started"));
            return;
        }
        reply(message);
        stopDiscovery();
    } else if (member == QLatin1String("RemoveDevice")) {
        const QDBusObjectPath path = message.arguments().value(0).value<QDBusObjectPath>();
        Device* device = deviceAt(path.path());
        // Only the device's own path is accepted. A path of one of its attributes is refused even
        // though deviceAt matches it.
        if (!device || !device->onBus || device->path != path.path()) {
            refuse(message, QStringLiteral("org.bluez.Error.DoesNotExist"), QStringLiteral("Does Not Exist"));
            return;
        }
        if (device->connected)
            dropLink(*device);
        // With onBus false, the next discovery hears the device again and publishes it afresh.
        device->onBus = false;
        removeObject(device->path);
        reply(message);
    } else {
        refuse(message, kNotSupported, QStringLiteral("Not Supported"));
    }
}

void BluezTree::startDiscovery()
{
    // Deleting the old parent cancels every pending appearance and repeat timer, so a second
    // StartDiscovery restarts the whole schedule.
    delete discovery_;
    discovery_ = new QObject(this);
    setProperty(kAdapterPath, kAdapter, QStringLiteral("Discovering"), true);
    for (Device& device : devices_) {
        // Each device is heard after its appearAfterMs. A device already on the bus is only
        // advertised again.
        QTimer::singleShot(device.scenario.appearAfterMs, discovery_, [this, &device] { hear(device); });
        if (device.scenario.advertiseEveryMs > 0) {
            auto* repeat = new QTimer(discovery_);
            connect(repeat, &QTimer::timeout, this, [this, &device] { advertise(device); });
            // The first repeat follows the first advertisement.
            QTimer::singleShot(device.scenario.appearAfterMs, repeat,
                               [repeat, every = device.scenario.advertiseEveryMs] { repeat->start(every); });
        }
    }
}

void BluezTree::stopDiscovery()
{
    delete discovery_;
    // Deleting discovery_ cancels the timers. Devices already heard stay on the bus.
    setProperty(kAdapterPath, kAdapter, QStringLiteral("Discovering"), false);
}

void BluezTree::hear(Device& device)
{
    // A repeat hearing only refreshes the RSSI.
    if (device.onBus) {
        advertise(device);
        return;
    }
    const DeviceScenario& scenario = device.scenario;
    ManufacturerData manufacturer;
    // Each manufacturer value is wrapped in a D-Bus variant, as the dictionary type requires.
    for (auto entry = scenario.manufacturerData.begin(); entry != scenario.manufacturerData.end(); ++entry)
        manufacturer.insert(entry.key(), QDBusVariant(entry.value()));
    device.onBus = true;
    addObject(device.path, {{kDevice,
                             {{QStringLiteral("Address"), scenario.address},
                              {QStringLiteral("AddressType"), QStringLiteral("random")},
                              {QStringLiteral("Name"), scenario.name},
                              {QStringLiteral("Alias"), scenario.alias},
                              {QStringLiteral("Adapter"), QVariant::fromValue(QDBusObjectPath(kAdapterPath))},
                              {QStringLiteral("RSSI"), scenario.rssi},
                              {QStringLiteral("UUIDs"), scenario.uuids},
                              {QStringLiteral("ManufacturerData"), QVariant::fromValue(manufacturer)},
                              {QStringLiteral("Paired"), false},
                              {QStringLiteral("Trusted"), false},
                              {QStringLiteral("Blocked"), false},
                              {QStringLiteral("LegacyPairing"), false},
                              {QStringLiteral("Connected"), false},
                              {QStringLiteral("ServicesResolved"), false}}}});
}

void BluezTree::advertise(Device& device)
{
    if (!device.onBus || device.connected)
        return;
    // The RSSI alternates between rssi and rssi - 2, so each advertisement emits a
    // PropertiesChanged. For example, rssi -60 gives -62 and -60 in turn.
    device.quieter = !device.quieter;
    setProperty(device.path, kDevice, QStringLiteral("RSSI"), qint16(device.scenario.rssi - (device.quieter ? 2 : 0)));
}

void BluezTree::handleDevice(Device& device, const QDBusMessage& message)
{
    const QString& member = message.member();
    // Connect and Disconnect are journaled on arrival and answered after the delay. The message is
    // copied into the lambda so it outlives this call.
    if (member == QLatin1String("Connect")) {
        record(device, member, {});
        later(device, [this, &device, message] { connectDevice(device, message); });
    } else if (member == QLatin1String("Disconnect")) {
        record(device, member, {});
        later(device, [this, &device, message] {
            // Disconnect always succeeds, even for a device that is not connected.
            reply(message);
            if (device.connected)
                dropLink(device);
        });
    } else {
        refuse(message, kNotSupported, QStringLiteral("Not Supported"));
    }
}

void BluezTree::connectDevice(Device& device, const QDBusMessage& message)
{
    // refuseConnect is checked before AlreadyConnected, so a refusing device never connects.
    if (device.scenario.refuseConnect) {
        refuse(message, kFailed, QStringLiteral("le-connection-abort-by-local"));
        return;
    }
    if (device.connected) {
        refuse(message, QStringLiteral("org.bluez.Error.AlreadyConnected"), QStringLiteral("Already Connected"));
        return;
    }
    device.connected = true;
    // Connected is set before the reply and ServicesResolved after the GATT objects exist. A
    // client waiting for ServicesResolved therefore finds every attribute already published.
    setProperty(device.path, kDevice, QStringLiteral("Connected"), true);
    reply(message);
    buildGatt(device);
    if (device.scenario.resolvesServices)
        setProperty(device.path, kDevice, QStringLiteral("ServicesResolved"), true);
}

void BluezTree::buildGatt(Device& device)
{
    // One counter runs through services, characteristics and descriptors. For example:
    // service0001, its first characteristic char0002, that characteristic's descriptor desc0003,
    // then char0004.
    int handle = 1;
    for (const auto& [serviceUuid, characteristics] : devicesim::provisioningLayout()) {
        const QString servicePath = device.path + QStringLiteral("/service") + handleText(handle++);
        device.attributes.insert(servicePath, {Attribute::Kind::service, serviceUuid, {}, {}});
        addObject(servicePath, {{kGattService,
                                 {{QStringLiteral("UUID"), serviceUuid},
                                  {QStringLiteral("Primary"), true},
                                  {QStringLiteral("Device"), QVariant::fromValue(QDBusObjectPath(device.path))}}}});
        for (const QString& uuid : characteristics) {
            const QString path = servicePath + QStringLiteral("/char") + handleText(handle++);
            const QStringList flags = flagsOf(uuid);
            device.attributes.insert(path, {Attribute::Kind::characteristic, uuid, {}, flags});
            QVariantMap properties{{QStringLiteral("UUID"), uuid},
                                   {QStringLiteral("Service"), QVariant::fromValue(QDBusObjectPath(servicePath))},
                                   {QStringLiteral("Flags"), flags},
                                   {QStringLiteral("Value"), QByteArray()}};
            const bool notifies = flags.contains(QLatin1String("notify")) || flags.contains(QLatin1String("indicate"));
            if (notifies)
                properties.insert(QStringLiteral("Notifying"), false);
            addObject(path, {{kGattCharacteristic, properties}});
            if (!notifies)
                continue;
            const QString descriptorPath = path + QStringLiteral("/desc") + handleText(handle++);
            device.attributes.insert(
                descriptorPath,
                {Attribute::Kind::descriptor, kConfigurationDescriptor, uuid, {QStringLiteral("read")}});
            addObject(descriptorPath, {{kGattDescriptor,
                                        {{QStringLiteral("UUID"), kConfigurationDescriptor},
                                         {QStringLiteral("Characteristic"), QVariant::fromValue(QDBusObjectPath(path))},
                                         {QStringLiteral("Value"), QByteArray()},
                                         {QStringLiteral("Flags"), QStringList{QStringLiteral("read")}}}}});
        }
    }
}

void BluezTree::dropLink(Device& device)
{
    device.connected = false;
    // Clearing notifying means a reconnect starts with every notification off.
    device.notifying.clear();
    // ServicesResolved turns false before Connected, and the attribute objects are removed
    // afterwards.
    setProperty(device.path, kDevice, QStringLiteral("ServicesResolved"), false);
    setProperty(device.path, kDevice, QStringLiteral("Connected"), false);
    // Children before their parents, as the daemon removes them.
    const QStringList paths = device.attributes.keys();
    for (auto path = paths.rbegin(); path != paths.rend(); ++path)
        removeObject(*path);
    device.attributes.clear();
}

void BluezTree::handleAttribute(Device& device, const QString& path, const QDBusMessage& message)
{
    const Attribute attribute = device.attributes.value(path);
    const QString& member = message.member();
    const QVariantList arguments = message.arguments();
    // Service objects refuse every call. Descriptors answer at once, with no journal entry and no
    // delay.
    if (attribute.kind == Attribute::Kind::service) {
        refuse(message, kNotSupported, QStringLiteral("Not Supported"));
        return;
    }
    if (attribute.kind == Attribute::Kind::descriptor) {
        // Notifications are switched with StartNotify; the descriptor only tells their state.
        if (member == QLatin1String("ReadValue")) {
            const bool on = device.notifying.contains(attribute.characteristicUuid);
            // Replies with one of two fixed two-byte values, chosen by whether the owning
            // characteristic's uuid is in notifying.
            reply(message, {on ? QByteArray::fromHex("0200") : QByteArray::fromHex("0000")});
        } else {
            refuse(message, QStringLiteral("org.bluez.Error.NotPermitted"), QStringLiteral("Write not permitted"));
        }
        return;
    }
    const QString& uuid = attribute.uuid;
    // Characteristic calls are journaled on arrival, before the delay and before any failure rule,
    // so refused calls still appear.
    if (member == QLatin1String("ReadValue")) {
        record(device, member, uuid);
    } else if (member == QLatin1String("WriteValue")) {
        record(device, member, uuid, arguments.value(0).toByteArray(),
               optionsOf(arguments.value(1)).value(QStringLiteral("type")).toString());
    } else if (member == QLatin1String("StartNotify") || member == QLatin1String("StopNotify")) {
        record(device, member, uuid);
    } else {
        refuse(message, kNotSupported, QStringLiteral("Not Supported"));
        return;
    }
    // path, uuid, message and arguments are captured by value. The link is checked again because
    // it can drop while the answer waits.
    later(device, [this, &device, path, uuid, message, arguments] {
        if (!device.connected || !device.attributes.contains(path)) {
            refuse(message, kFailed, QStringLiteral("Not connected"));
            return;
        }
        const QString& member = message.member();
        // Only StartNotify and StopNotify reach here besides ReadValue and WriteValue.
        const bool notify = member != QLatin1String("ReadValue") && member != QLatin1String("WriteValue");
        const QString operation = notify                                 ? QStringLiteral("notify")
                                  : member == QLatin1String("ReadValue") ? QStringLiteral("read")
                                                                         : QStringLiteral("write");
        // Scenario failure rules take effect before the firmware sees the call. For example, a
        // rule for the session uuid with operation "write" answers every WriteValue to it with
        // that rule's error name.
        if (const QString error = failureFor(device, uuid, operation); !error.isEmpty()) {
            refuse(message, error, QStringLiteral("%1 refused by the device").arg(operation));
            return;
        }
        devicesim::ProvisioningFirmware& firmware = device.scenario.firmware;
        if (notify) {
            const bool start = member == QLatin1String("StartNotify");
            if (start)
                device.notifying.insert(uuid);
            else
                device.notifying.remove(uuid);
            reply(message);
            setProperty(path, kGattCharacteristic, QStringLiteral("Notifying"), start);
        } else if (member == QLatin1String("ReadValue")) {
            // The device name is served from the scenario's alias, not from the firmware.
            const QByteArray value =
                uuid == devicesim::uuids::kDeviceName ? device.scenario.alias.toUtf8() : firmware.read(uuid);
            reply(message, {value});
        } else if (firmware.write(uuid, arguments.value(0).toByteArray())) {
            reply(message);
        } else {
            // The firmware's refusal of a write becomes a Failed error.
            refuse(message, kFailed, QStringLiteral("Operation failed with ATT error: 0x0e"));
        }
        // A device that leaves drops the link once its answer is out.
        if (firmware.dropsLink()) {
            firmware.linkDropped();
            dropLink(device);
        }
    });
}

// The first matching rule wins. An empty string means the call goes ahead.
QString BluezTree::failureFor(const Device& device, const QString& characteristic, const QString& operation) const
{
    for (const FailureRule& rule : device.scenario.failures) {
        if (rule.characteristic == characteristic && rule.operation == operation)
            return rule.error;
    }
    return {};
}

// For example, a WriteValue of bytes 01 02 with type "request" gives
// {"op":"WriteValue","characteristic":uuid,"value":"0102","type":"request"}. Other calls keep only
// op and, when given, characteristic.
void BluezTree::record(Device& device, const QString& operation, const QString& uuid, const QByteArray& value,
                       const QString& type)
{
    QJsonObject entry{{QStringLiteral("op"), operation}};
    if (!uuid.isEmpty())
        entry.insert(QStringLiteral("characteristic"), uuid);
    if (operation == QLatin1String("WriteValue")) {
        entry.insert(QStringLiteral("value"), hex(value));
        entry.insert(QStringLiteral("type"), type);
    }
    device.journal.append(entry);
}

void BluezTree::handleControl(const QDBusMessage& message)
{
    // Journal is the only call on the control path. Every other member is refused as unknown.
    if (message.member() == QLatin1String("Journal"))
        reply(message, {journalText()});
    else
        refuse(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), message.member());
}

// Per device address: the calls it was asked in order, and what its firmware was given.
QString BluezTree::journalText() const
{
    QJsonObject journal;
    for (const Device& device : devices_) {
        const devicesim::ProvisioningFirmware& firmware = device.scenario.firmware;
        // Keyed by device address. The firmware's received user id, SSID and passphrase are
        // hex-encoded, so the text stays plain even for arbitrary bytes.
        journal.insert(device.scenario.address,
                       QJsonObject{{QStringLiteral("calls"), device.journal},
                                   {QStringLiteral("userId"), hex(firmware.receivedUserId)},
                                   {QStringLiteral("ssid"), hex(firmware.receivedSsid)},
                                   {QStringLiteral("passphrase"), hex(firmware.receivedPassphrase)}});
    }
    return QString::fromUtf8(QJsonDocument(journal).toJson(QJsonDocument::Compact));
}

void BluezTree::addObject(const QString& path, const InterfaceList& interfaces)
{
    // Insert replaces any existing entry at that path. InterfacesAdded is emitted from "/", where
    // GetManagedObjects is answered.
    objects_.insert(path, interfaces);
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesAdded"));
    signal << QVariant::fromValue(QDBusObjectPath(path)) << QVariant::fromValue(interfaces);
    bus_.send(signal);
}

void BluezTree::removeObject(const QString& path)
{
    // take removes the entry. An unknown path still sends InterfacesRemoved, with an empty list.
    const QStringList interfaces = objects_.take(path).keys();
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesRemoved"));
    signal << QVariant::fromValue(QDBusObjectPath(path)) << interfaces;
    bus_.send(signal);
}

void BluezTree::setProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value)
{
    auto object = objects_.find(path);
    // Changes to a missing path or interface are dropped silently, so nothing is emitted for
    // objects already removed.
    if (object == objects_.end() || !object->contains(interface))
        return;
    (*object)[interface].insert(name, value);
    QDBusMessage signal = QDBusMessage::createSignal(path, kProperties, QStringLiteral("PropertiesChanged"));
    // Only the changed property is sent, with an empty invalidated list.
    signal << interface << QVariantMap{{name, value}} << QStringList();
    bus_.send(signal);
}

BluezTree::Device* BluezTree::deviceAt(const QString& path)
{
    for (Device& device : devices_) {
        // Matching on the path plus '/' keeps a device from claiming paths that merely start with
        // the same text, such as a longer sibling address. The first match is returned.
        if (path == device.path || path.startsWith(device.path + QLatin1Char('/')))
            return &device;
    }
    return nullptr;
}

} // namespace bluezsim
