// draviks-bluetoothd: a stand-in Bluetooth daemon on a private D-Bus system bus.
//   draviks-bluetoothd --scenario FILE   (the bus is the one DBUS_SYSTEM_BUS_ADDRESS names)
//   draviks-bluetoothd --version

#include "bluez_tree.h"
#include "scenario.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// Prints the reason and the usage line to standard error and returns 2, the exit status of every
// startup failure in main.
int refuse(const QString& message)
{
    std::fprintf(stderr, "draviks-bluetoothd: %s\nusage: draviks-bluetoothd --scenario FILE | --version\n",
                 qPrintable(message));
    return 2;
}

} // namespace

// --version is answered before any Qt object or scenario exists. Every other invocation needs
// exactly --scenario followed by a file path.
int main(int argc, char** argv)
{
    // Qt's Bluetooth client reads this to choose its D-Bus back end, as it does of bluetoothd.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("5.66");
        return 0;
    }
    if (argc != 3 || std::strcmp(argv[1], "--scenario") != 0)
        return refuse(QStringLiteral("no scenario given"));

    QCoreApplication application(argc, argv);
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
    bluezsim::Scenario scenario;
    try {
        // Any parse or validation error in the scenario arrives as std::runtime_error, and startup
        // ends with its message.
        scenario = bluezsim::scenarioFromJson(file.readAll());
    } catch (const std::runtime_error& error) {
        return refuse(QStringLiteral("%1: %2").arg(file.fileName(), QString::fromUtf8(error.what())));
    }

    // Without this variable, systemBus() would connect to the machine's default system bus, so
    // startup is refused instead.
    if (qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS"))
        return refuse(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS is not set: the stand-in serves a private bus only"));
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return refuse(QStringLiteral("no system bus: %1").arg(bus.lastError().message()));
    bluezsim::registerDBusTypes();
    bluezsim::BluezTree tree(std::move(scenario), bus);
    // SubPath hands every path under "/" to the one tree, including the adapter and device paths.
    if (!bus.registerVirtualObject(QStringLiteral("/"), &tree, QDBusConnection::SubPath))
        return refuse(QStringLiteral("cannot serve the object tree"));
    // The name is claimed only after the tree is registered, so a client that sees org.bluez can
    // already reach its objects.
    if (!bus.registerService(QStringLiteral("org.bluez")))
        return refuse(QStringLiteral("cannot own org.bluez: %1").arg(bus.lastError().message()));

    // Either signal ends the event loop, so main returns and the tree is destroyed on the way out.
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    return application.exec();
}
