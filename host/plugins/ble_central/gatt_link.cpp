/*
 * Wraps one QLowEnergyController connection to one device and turns its signals into exactly one
 * reply per pending MethodResult. Connecting, service discovery and MTU queries each hold their
 * results until the matching controller signal or timer fires. Reads, writes and notification
 * changes go through a FIFO queue with at most one operation in flight (current_), which a timer
 * guards; each completion starts the next. close is the only path that ends the link: it answers
 * every held or queued result with an error, disconnects and emits closed, and it runs at most
 * once.
 */
#include "gatt_link.h"

#include <QCborArray>
#include <QCborMap>
#include <QMetaEnum>

namespace host {

namespace {

const QString kNotConnected = QStringLiteral("not-connected");
const QString kNotConnectedText = QStringLiteral("device is not connected");

QString uuidText(const QBluetoothUuid& uuid) { return uuid.toString(QUuid::WithoutBraces).toLower(); }

// A backend that cannot tell the MTU reports none.
void answerMtu(const engine::MethodResult& result, int inForce)
{
    // Only a positive MTU counts as known. 0 or a negative value gives "mtu-unknown".
    if (inForce > 0)
        result.success(inForce);
    else
        result.error(QStringLiteral("mtu-unknown"), QStringLiteral("the Bluetooth stack does not report the MTU"));
}

QString describe(QLowEnergyService::ServiceError error)
{
    // The text is the enum's key name from QMetaEnum, for example "CharacteristicReadError".
    return QString::fromLatin1(QMetaEnum::fromType<QLowEnergyService::ServiceError>().valueToKey(error));
}

} // namespace

GattLink::GattLink(const QBluetoothDeviceInfo& device, QObject* parent)
    : QObject(parent), controller_(QLowEnergyController::createCentral(device, this))
{
    // The connect timer closes the whole link. The operation guard only fails the current
    // operation and lets the queue move on.
    connectTimer_.setSingleShot(true);
    operationGuard_.setSingleShot(true);
    operationGuard_.setInterval(kOperationGuard);
    connect(&connectTimer_, &QTimer::timeout, this,
            [this] { close(QStringLiteral("connect-timeout"), QStringLiteral("the device did not connect in time")); });
    connect(&operationGuard_, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("gatt-error"), QStringLiteral("the device did not answer")); });
    mtuWait_.setSingleShot(true);
    mtuWait_.setInterval(kMtuExchangeWait);
    // Waiting MTU requests are answered when the controller reports an MTU change or when the wait
    // expires, whichever comes first. The later of the two finds an empty list.
    connect(&mtuWait_, &QTimer::timeout, this, &GattLink::answerMtuRequests);
    connect(controller_, &QLowEnergyController::mtuChanged, this, &GattLink::answerMtuRequests);

    connect(controller_, &QLowEnergyController::connected, this, [this] {
        connectTimer_.stop();
        if (pendingConnect_)
            std::exchange(pendingConnect_, std::nullopt)->success();
    });
    connect(controller_, &QLowEnergyController::disconnected, this,
            [this] { close(kNotConnected, kNotConnectedText); });
    // Errors are routed by what is pending. During a connect, the link closes with
    // "connect-failed". During discovery, only the discovery callers fail and the link stays up.
    // Otherwise the link closes only if it is no longer linked.
    connect(controller_, &QLowEnergyController::errorOccurred, this, [this](QLowEnergyController::Error) {
        if (pendingConnect_) {
            close(QStringLiteral("connect-failed"), controller_->errorString());
        } else if (!pendingDiscovery_.isEmpty()) {
            for (const engine::MethodResult& result : std::exchange(pendingDiscovery_, {}))
                result.error(QStringLiteral("gatt-error"), controller_->errorString());
        } else if (!linked()) {
            close(kNotConnected, kNotConnectedText);
        }
    });
    connect(controller_, &QLowEnergyController::discoveryFinished, this, [this] {
        for (const QBluetoothUuid& uuid : controller_->services()) {
            // A null service object is skipped. Service objects are children of the link, so they
            // are deleted with it.
            QLowEnergyService* service = controller_->createServiceObject(uuid, this);
            if (!service)
                continue;
            services_.append(service);
            discovering_.insert(service);
            watch(service);
        }
        // Asked only once every service object is watched: details may arrive at once. Without
        // values: BlueZ would read every readable characteristic, and a device answers requests
        // through reads (the identifier, the session and configuration replies) that it must
        // see only when the application asks.
        for (QLowEnergyService* service : services_)
            service->discoverDetails(QLowEnergyService::SkipValueDiscovery);
        // With no services, nothing would ever settle. serviceSettled(nullptr) therefore completes
        // discovery at once with an empty list, and removing nullptr from the set does nothing.
        if (discovering_.isEmpty())
            serviceSettled(nullptr);
    });
}

GattLink::~GattLink() = default;

bool GattLink::linked() const
{
    // After close, the link reports unlinked even if the controller has not yet left a connected
    // state.
    if (closed_)
        return false;
    const auto state = controller_->state();
    return state == QLowEnergyController::ConnectedState || state == QLowEnergyController::DiscoveringState ||
           state == QLowEnergyController::DiscoveredState;
}

void GattLink::connectTo(std::chrono::milliseconds timeout, engine::MethodResult result)
{
    pendingConnect_ = std::move(result);
    connectTimer_.start(timeout);
    controller_->connectToDevice();
}

void GattLink::discoverServices(engine::MethodResult result)
{
    if (!linked()) {
        result.error(kNotConnected, kNotConnectedText);
        return;
    }
    // discovered_ is set only once, so later calls are answered from the service objects already
    // built.
    if (discovered_) {
        result.success(serviceList());
        return;
    }
    pendingDiscovery_.append(std::move(result));
    // Only the first waiter starts discovery, and then only if the controller is not already
    // discovering. Later callers just join the list that serviceSettled answers.
    if (pendingDiscovery_.size() == 1 && controller_->state() != QLowEnergyController::DiscoveringState)
        controller_->discoverServices();
}

void GattLink::requestMtu(int requested, engine::MethodResult result)
{
    if (!linked()) {
        result.error(kNotConnected, kNotConnectedText);
        return;
    }
    const int inForce = controller_->mtu();
    // A request waits only if the MTU is known, is at most kDefaultMtu, and is below the requested
    // value. Otherwise it is answered at once. For example, with 247 in force and 100 requested,
    // the reply is 247 immediately. The link sends no exchange itself; it only waits.
    if (inForce <= 0 || inForce > kDefaultMtu || inForce >= requested) {
        answerMtu(result, inForce);
        return;
    }
    pendingMtu_.append(std::move(result));
    // One shared timer serves all waiters. It is not restarted for later requests, so they all
    // share the first request's deadline.
    if (!mtuWait_.isActive())
        mtuWait_.start();
}

void GattLink::answerMtuRequests()
{
    mtuWait_.stop();
    const int inForce = controller_->mtu();
    for (const engine::MethodResult& result : std::exchange(pendingMtu_, {}))
        answerMtu(result, inForce);
}

void GattLink::read(const QBluetoothUuid& service, const QBluetoothUuid& characteristic, engine::MethodResult result)
{
    // The service field is left empty here, and enqueue resolves it from the UUID.
    enqueue({Operation::Kind::read, {}, characteristic, {}, false, false, std::move(result)}, service);
}

void GattLink::write(const QBluetoothUuid& service, const QBluetoothUuid& characteristic, const QByteArray& value,
                     engine::MethodResult result)
{
    enqueue({Operation::Kind::write, {}, characteristic, value, false, false, std::move(result)}, service);
}

void GattLink::setNotify(const QBluetoothUuid& service, const QBluetoothUuid& characteristic, bool enable,
                         bool forceIndications, engine::MethodResult result)
{
    enqueue({Operation::Kind::descriptorWrite, {}, characteristic, {}, enable, forceIndications, std::move(result)},
            service);
}

// A user disconnect closes the link in the same way as a drop, so every pending call gets
// "not-connected".
void GattLink::disconnectFrom() { close(kNotConnected, kNotConnectedText); }

QCborArray GattLink::serviceList() const
{
    QCborArray list;
    for (QLowEnergyService* service : services_) {
        QCborArray characteristics;
        // Characteristics are listed only after the service's details have been discovered.
        for (const QLowEnergyCharacteristic& characteristic : service->characteristics())
            characteristics.append(uuidText(characteristic.uuid()));
        QCborMap entry;
        entry.insert(QStringLiteral("uuid"), uuidText(service->serviceUuid()));
        entry.insert(QStringLiteral("characteristics"), characteristics);
        list.append(entry);
    }
    return list;
}

QLowEnergyService* GattLink::service(const QBluetoothUuid& uuid) const
{
    for (QLowEnergyService* service : services_) {
        // If UUIDs repeat, the first matching service wins.
        if (service->serviceUuid() == uuid)
            return service;
    }
    return nullptr;
}

void GattLink::watch(QLowEnergyService* service)
{
    // isCurrent matches the kind and service. Reads and writes also compare the characteristic
    // UUID, but descriptor writes do not, so any descriptorWritten on that service finishes the
    // current descriptor write.
    const auto isCurrent = [this, service](Operation::Kind kind) {
        return current_ && current_->kind == kind && current_->service == service;
    };
    connect(service, &QLowEnergyService::stateChanged, this, [this, service](QLowEnergyService::ServiceState state) {
        if (state == QLowEnergyService::RemoteServiceDiscovered)
            serviceSettled(service);
    });
    connect(service, &QLowEnergyService::characteristicRead, this,
            [this, isCurrent](const QLowEnergyCharacteristic& characteristic, const QByteArray& value) {
                if (isCurrent(Operation::Kind::read) && characteristic.uuid() == current_->characteristic)
                    finish(value);
            });
    connect(service, &QLowEnergyService::characteristicWritten, this,
            [this, isCurrent](const QLowEnergyCharacteristic& characteristic, const QByteArray&) {
                if (isCurrent(Operation::Kind::write) && characteristic.uuid() == current_->characteristic)
                    finish({});
            });
    connect(service, &QLowEnergyService::descriptorWritten, this,
            [this, isCurrent](const QLowEnergyDescriptor&, const QByteArray&) {
                if (isCurrent(Operation::Kind::descriptorWrite))
                    finish({});
            });
    connect(service, &QLowEnergyService::errorOccurred, this, [this, service](QLowEnergyService::ServiceError error) {
        // A service that fails during detail discovery counts as settled, so the overall discovery
        // can still finish. Only after that do its errors fail the current operation.
        if (discovering_.contains(service))
            serviceSettled(service); // its characteristics are what could be found
        else if (current_ && current_->service == service)
            fail(QStringLiteral("gatt-error"), QStringLiteral("GATT operation failed: %1").arg(describe(error)));
    });
}

void GattLink::serviceSettled(QLowEnergyService* service)
{
    discovering_.remove(service);
    // Discovery completes once, when the last service settles. discovered_ stops a second
    // completion if a service settles twice.
    if (!discovering_.isEmpty() || discovered_)
        return;
    discovered_ = true;
    const QCborArray list = serviceList();
    for (const engine::MethodResult& result : std::exchange(pendingDiscovery_, {}))
        result.success(list);
}

void GattLink::enqueue(Operation operation, const QBluetoothUuid& serviceUuid)
{
    if (!linked()) {
        operation.result.error(kNotConnected, kNotConnectedText);
        return;
    }
    // The service is looked up only among services_, which is filled by discoverServices. Before
    // discovery, every operation gets "not-found".
    operation.service = service(serviceUuid);
    if (!operation.service) {
        operation.result.error(QStringLiteral("not-found"), QStringLiteral("no such service"));
        return;
    }
    queue_.push_back(std::move(operation));
    startNext();
}

void GattLink::startNext()
{
    if (current_ || queue_.empty())
        return;
    // current_ is set before the checks so that fail can answer it and move on to the next
    // operation.
    current_ = std::move(queue_.front());
    queue_.pop_front();
    QLowEnergyService* service = current_->service;
    const QLowEnergyCharacteristic characteristic =
        service ? service->characteristic(current_->characteristic) : QLowEnergyCharacteristic();
    // An unknown characteristic fails at once without starting the guard timer. fail then calls
    // startNext, so the queue keeps draining.
    if (!characteristic.isValid()) {
        fail(QStringLiteral("not-found"), QStringLiteral("no such characteristic"));
        return;
    }
    operationGuard_.start();
    switch (current_->kind) {
    case Operation::Kind::read:
        service->readCharacteristic(characteristic);
        break;
    case Operation::Kind::write:
        // The write uses WriteWithResponse, so characteristicWritten arrives to finish the
        // operation.
        service->writeCharacteristic(characteristic, current_->value, QLowEnergyService::WriteWithResponse);
        break;
    case Operation::Kind::descriptorWrite: {
        const QLowEnergyDescriptor configuration = characteristic.clientCharacteristicConfiguration();
        if (!configuration.isValid()) {
            fail(QStringLiteral("not-found"), QStringLiteral("no client characteristic configuration descriptor"));
            return;
        }
        const bool notifies = characteristic.properties().testFlag(QLowEnergyCharacteristic::Notify);
        // The descriptor value is chosen as follows: disabled when enable is false; indications
        // when they are forced or the characteristic lacks Notify; notifications otherwise. For
        // example, enable set, force not set and a characteristic with only Indicate gives
        // indications.
        const QByteArray value = !current_->enable ? QLowEnergyCharacteristic::CCCDDisable
                                 : current_->forceIndications || !notifies
                                     ? QLowEnergyCharacteristic::CCCDEnableIndication
                                     : QLowEnergyCharacteristic::CCCDEnableNotification;
        service->writeDescriptor(configuration, value);
        break;
    }
    }
}

void GattLink::finish(const QCborValue& value)
{
    operationGuard_.stop();
    // The exchange clears current_ before replying, so startNext can take the next operation.
    const engine::MethodResult result = std::exchange(current_, std::nullopt)->result;
    result.success(value);
    startNext();
}

void GattLink::fail(const QString& code, const QString& message)
{
    operationGuard_.stop();
    // The guard may fire when nothing is in flight. The timer is stopped anyway and nothing is
    // answered.
    if (!current_)
        return;
    const engine::MethodResult result = std::exchange(current_, std::nullopt)->result;
    result.error(code, message);
    startNext();
}

void GattLink::close(const QString& code, const QString& message)
{
    if (closed_)
        return;
    // closed_ is set first, so any close reached again while this one runs returns at once.
    closed_ = true;
    connectTimer_.stop();
    operationGuard_.stop();
    mtuWait_.stop();
    for (const engine::MethodResult& result : std::exchange(pendingMtu_, {}))
        result.error(kNotConnected, kNotConnectedText);
    if (pendingConnect_)
        std::exchange(pendingConnect_, std::nullopt)->error(code, message);
    for (const engine::MethodResult& result : std::exchange(pendingDiscovery_, {}))
        result.error(kNotConnected, kNotConnectedText);
    if (current_)
        std::exchange(current_, std::nullopt)->result.error(kNotConnected, kNotConnectedText);
    for (const Operation& operation : std::exchange(queue_, {}))
        operation.result.error(kNotConnected, kNotConnectedText);
    // closed is emitted after every reply has been sent. The plugin's handler then removes the
    // link and deletes it later.
    if (controller_->state() != QLowEnergyController::UnconnectedState)
        controller_->disconnectFromDevice();
    emit closed();
}

} // namespace host

#include "moc_gatt_link.cpp"
