/*
 * Runs a private D-Bus system bus and a Bluetooth daemon as child processes, then talks to the
 * daemon over that bus. startBus must come first: it reads the bus's address from the bus
 * process's first output line and exports it before this process opens its system-bus connection.
 * startDaemon writes the scenario to a file in the temporary folder and waits until the daemon
 * owns org.bluez. setPowered and journalOf make blocking calls on that same connection, and the
 * static helpers pick apart the journal that journalOf returns.
 */
#include "private_bluetooth.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace testsupport {

namespace {

// Asks the process to end and waits up to 5 s, then kills it and waits again, so the child has
// normally ended when this returns. A process that is not running is left alone.
void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
}

} // namespace

PrivateBluetooth::~PrivateBluetooth() { stopAll(); }

void PrivateBluetooth::stopAll()
{
    // The daemon is ended first, while the bus it is registered on is still up.
    end(daemon_);
    end(bus_);
}

bool PrivateBluetooth::startBus()
{
    bus_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --nofork keeps the bus a direct child that QProcess can end, and --print-address=1 makes it
    // write its address to standard output.
    bus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=" DRAVIKS_SYSTEM_BUS_CONFIG),
                                               QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    // The first line the bus prints is its address; failing to start or to print within 10 s each
    // give false.
    if (!bus_.waitForStarted(10000) || !QTest::qWaitFor([this] { return bus_.canReadLine(); }, 10000))
        return false;
    // The variable must be set before systemBus() is first used, so the connection check below is
    // also the first connection.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus_.readLine().trimmed());
    return QDBusConnection::systemBus().isConnected();
}

bool PrivateBluetooth::startDaemon(const QJsonObject& scenario)
{
    end(daemon_);
    // The bus lets the name go a moment after the process has ended; a new daemon that asked
    // before would be refused it, and the old name taken for the new one.
    const bool released = QTest::qWaitFor(
        [] { return !QDBusConnection::systemBus().interface()->isServiceRegistered(QStringLiteral("org.bluez")); },
        10000);
    if (!released)
        return false;
    QFile file(folder_.filePath(QStringLiteral("scenario.json")));
    // Also fails when the temporary folder could not be made or the write fails.
    if (!folder_.isValid() || !file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(scenario).toJson()) < 0)
        return false;
    file.close();
    daemon_.setProcessChannelMode(QProcess::ForwardedChannels);
    daemon_.start(QStringLiteral(DRAVIKS_BLUETOOTHD), {QStringLiteral("--scenario"), file.fileName()});
    if (!daemon_.waitForStarted(10000))
        return false;
    // Both must hold, so a daemon that has already exited fails even while its old name still
    // lingers on the bus.
    return QTest::qWaitFor(
        [this] {
            return daemon_.state() == QProcess::Running &&
                   QDBusConnection::systemBus().interface()->isServiceRegistered(QStringLiteral("org.bluez"));
        },
        10000);
}

bool PrivateBluetooth::setPowered(bool powered) const
{
    // Properties.Set on the adapter at /org/bluez/hci0; wrapping the flag in QDBusVariant sends it
    // as a D-Bus variant, which Set expects.
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/org/bluez/hci0"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    call << QStringLiteral("org.bluez.Adapter1") << QStringLiteral("Powered")
         << QVariant::fromValue(QDBusVariant(powered));
    // An error reply or a failed call gives false.
    return QDBusConnection::systemBus().call(call).type() == QDBusMessage::ReplyMessage;
}

QJsonObject PrivateBluetooth::journalOf(const QString& address) const
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/org/draviks/BluezSim"),
                                       QStringLiteral("org.draviks.BluezSim"), QStringLiteral("Journal"));
    const QDBusReply<QString> reply = QDBusConnection::systemBus().call(call);
    if (!reply.isValid())
        return {};
    // The journal arrives as one JSON text keyed by device address; a failed call, unparsable text
    // or an unknown address all give an empty object.
    return QJsonDocument::fromJson(reply.value().toUtf8()).object().value(address).toObject();
}

QByteArray PrivateBluetooth::bytesOf(const QJsonObject& journal, const char* key)
{
    // A missing key gives empty bytes.
    return QByteArray::fromHex(journal.value(QLatin1String(key)).toString().toLatin1());
}

QStringList PrivateBluetooth::callsOn(const QJsonObject& journal, const QString& characteristic)
{
    QStringList calls;
    for (const QJsonValue call : journal.value(QLatin1String("calls")).toArray()) {
        const QJsonObject entry = call.toObject();
        if (entry.value(QLatin1String("characteristic")).toString() != characteristic)
            continue;
        // Builds "op value type", e.g. {"op":"WriteValue","value":"00","type":"request"} gives
        // "WriteValue 00 request"; an entry without "value" gives just its op.
        QStringList words{entry.value(QLatin1String("op")).toString()};
        if (entry.contains(QLatin1String("value")))
            words << entry.value(QLatin1String("value")).toString() << entry.value(QLatin1String("type")).toString();
        calls.append(words.join(QLatin1Char(' ')));
    }
    return calls;
}

} // namespace testsupport
