/*
 * Carries provisioning requests to a device over Bluetooth LE. After construction, init (or
 * connect) binds the four endpoints to characteristics found in the given services. sendReceive
 * then picks a characteristic by endpoint name, writes the request and, except on the control
 * endpoint, reads the reply back. Where more work follows an await, a guard checks that the
 * transport still exists, so a transport deleted mid-exchange ends with an empty reply instead of
 * touching its members. Failures are printed and rethrown.
 */
#include "provisioning/ble_transport.h"

#include "failure/failure.h"
#include "provisioning/console.h"

#include <QPointer>

namespace provisioning {

namespace {

platform::BleCharacteristic bound(const std::optional<platform::BleCharacteristic>& characteristic,
                                  const QString& endpoint)
{
    // An endpoint with no characteristic, because init found none or has not run, fails here with
    // the endpoint's name.
    if (!characteristic)
        throw core::MessageFailure("No characteristic found for endpoint: " + endpoint.toStdString());
    return *characteristic;
}

// The reply on the configuration endpoint. A device that took the configuration may drop the
// link before it can be read: that reads as FF FF, which the status reader takes as joined.
QCoro::Task<QByteArray> readConfigReply(platform::BleCentral& central, platform::BleCharacteristic characteristic,
                                        std::chrono::milliseconds limit)
{
    try {
        const QByteArray reply = co_await central.read(characteristic, limit);
        printLine(QStringLiteral("[Transport] Direct read response: %1").arg(hexText(reply)));
        co_return reply;
    } catch (const std::exception& error) {
        const QString text = errorText(error);
        printLine(QStringLiteral("[Transport] Direct read failed: %1").arg(text));
        // Any other read failure gives an empty reply, which decodes as an empty payload.
        if (!isLostConnection(text))
            co_return QByteArray();
        printLine(QStringLiteral("[Transport] Device disconnected - this is normal after WiFi configuration"));
        printLine(QStringLiteral("[Transport] Treating disconnection as success (device connected to WiFi)"));
        co_return QByteArray(2, char(0xff));
    }
}

} // namespace

BleTransport::BleTransport(platform::BleCentral& central, QList<platform::BleService> services,
                           std::chrono::milliseconds operationLimit, QObject* parent)
    : ProvTransport(parent), central_(central), services_(std::move(services)), limit_(operationLimit)
{
}

QCoro::Task<> BleTransport::initialize()
{
    // The guard notices if the transport is deleted while isSupported is pending; the task then
    // ends quietly without touching members.
    QPointer<BleTransport> self(this);
    const bool supported = co_await central_.isSupported();
    if (!self)
        co_return;
    if (!supported)
        throw core::MessageFailure("Bluetooth not supported");
}

void BleTransport::connect()
{
    printLine(QStringLiteral("[BleTransport] Setting up provisioning transport..."));
    init();
    printLine(QStringLiteral("[BleTransport] Transport setup complete"));
}

void BleTransport::init()
{
    printLine(QStringLiteral("[Transport] Getting services..."));
    // Clearing first makes each call bind from scratch, so a characteristic that is not found
    // stays unbound.
    sessionChar_.reset();
    configChar_.reset();
    wifiCtrlChar_.reset();
    wifiScanChar_.reset();
    for (const platform::BleService& service : services_) {
        for (const platform::BleCharacteristic& characteristic : service.characteristics) {
            // Matching uses the lower-cased UUID, so UUIDs reported in upper case match too. When
            // several characteristics match one substring, the last one seen wins.
            const QString uuid = characteristic.uuid.toLower();
            if (uuid.contains(QLatin1String("ff51"))) {
                sessionChar_ = characteristic;
                printLine(QStringLiteral("[Transport] Found session characteristic: %1").arg(uuid));
            } else if (uuid.contains(QLatin1String("ff52"))) {
                configChar_ = characteristic;
                printLine(QStringLiteral("[Transport] Found config characteristic: %1").arg(uuid));
            } else if (uuid.contains(QLatin1String("ff53"))) {
                // A UUID containing ff53 becomes the characteristic that the control endpoint
                // writes to.
                wifiCtrlChar_ = characteristic;
                printLine(QStringLiteral("[Transport] Found WiFi control characteristic: %1").arg(uuid));
            } else if (uuid.contains(QLatin1String("ff50"))) {
                wifiScanChar_ = characteristic;
                printLine(QStringLiteral("[Transport] Found WiFi scan characteristic: %1").arg(uuid));
            }
        }
    }
}

QCoro::Task<QByteArray> BleTransport::sendReceive(QString endpointName, QByteArray request)
{
    printLine(QStringLiteral("[Transport] Sending data to endpoint: %1").arg(endpointName));
    QPointer<BleTransport> self(this);
    // The central and the limit are copied to locals so that code after an await does not reach
    // them through this, which may be gone by then.
    platform::BleCentral& central = central_;
    const std::chrono::milliseconds limit = limit_;
    try {
        const bool session = endpointName == QLatin1String(endpoint::kSession);
        if (session || endpointName == QLatin1String(endpoint::kWifiScan)) {
            printLine(session ? QStringLiteral("[Transport] Using session characteristic for handshake")
                              : QStringLiteral("[Transport] Using WiFi scan characteristic"));
            const platform::BleCharacteristic characteristic =
                bound(session ? sessionChar_ : wifiScanChar_, endpointName);
            // Replies are read back, never taken from notifications; the device still expects
            // them enabled before each exchange.
            co_await central.setNotifyValue(characteristic, true, true, limit);
            if (!self)
                co_return QByteArray();
            co_await central.write(characteristic, request, limit);
            if (!self)
                co_return QByteArray();
            // No guard is needed here, because nothing after this read touches the transport's
            // members.
            co_return co_await central.read(characteristic, limit);
        }
        if (endpointName == QLatin1String(endpoint::kConfig)) {
            printLine(QStringLiteral("[Transport] Using config characteristic"));
            const platform::BleCharacteristic characteristic = bound(configChar_, endpointName);
            // Unlike the session and scan endpoints, the config endpoint does not enable
            // notifications before writing.
            co_await central.write(characteristic, request, limit);
            if (!self)
                co_return QByteArray();
            printLine(QStringLiteral("[Transport] Request sent, reading response..."));
            co_return co_await readConfigReply(central, characteristic, limit);
        }
        if (endpointName == QLatin1String(endpoint::kControl)) {
            // The control endpoint has no reply: the write alone completes the exchange, and the
            // result is always empty.
            co_await central.write(bound(wifiCtrlChar_, endpointName), request, limit);
            co_return QByteArray();
        }
        // An unknown endpoint name fails here, and the catch below prints it before rethrowing.
        throw core::MessageFailure("Unknown endpoint: " + endpointName.toStdString());
    } catch (const std::exception& error) {
        printLine(QStringLiteral("[Transport] Error in sendReceive: %1").arg(errorText(error)));
        // A bare rethrow keeps the original exception type for the caller.
        throw;
    }
}

} // namespace provisioning

#include "moc_ble_transport.cpp"

// prov_transport.h has no source of its own.
#include "moc_prov_transport.cpp"
