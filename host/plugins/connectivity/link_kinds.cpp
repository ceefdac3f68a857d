/*
 * Turns the machine's network interfaces into a list of link kinds, each kind once and in the
 * order first met. When the network information backend is loaded and not disconnected, it may
 * replace that list with the single medium of its default route.
 */
#include "link_kinds.h"

#include <QNetworkInformation>

namespace host {

namespace {

// Any interface type not listed here counts as "other".
QString kindOfInterface(const QNetworkInterface& interface)
{
    switch (interface.type()) {
    case QNetworkInterface::Ethernet:
        return QStringLiteral("ethernet");
    case QNetworkInterface::Wifi:
        return QStringLiteral("wifi");
    case QNetworkInterface::Phonet:
    case QNetworkInterface::Ieee80216:
        return QStringLiteral("mobile");
    case QNetworkInterface::Ieee802154:
    case QNetworkInterface::SixLoWPAN:
        return QStringLiteral("bluetooth");
    case QNetworkInterface::Virtual:
    case QNetworkInterface::Ppp:
        return QStringLiteral("vpn");
    default:
        return QStringLiteral("other");
    }
}

// An empty string marks a medium the backend cannot name, so the caller keeps the kinds from the
// interfaces.
QString kindOfMedium(QNetworkInformation::TransportMedium medium)
{
    switch (medium) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return QStringLiteral("ethernet");
    case QNetworkInformation::TransportMedium::WiFi:
        return QStringLiteral("wifi");
    case QNetworkInformation::TransportMedium::Cellular:
        return QStringLiteral("mobile");
    case QNetworkInformation::TransportMedium::Bluetooth:
        return QStringLiteral("bluetooth");
    default:
        return QString();
    }
}

} // namespace

QStringList linkKindsOf(const QList<QNetworkInterface>& interfaces)
{
    QStringList kinds;
    for (const QNetworkInterface& interface : interfaces) {
        const auto flags = interface.flags();
        // An interface that is down, up but not running, or loopback is skipped, so a machine with
        // only a loopback interface gives ["none"].
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const QString kind = kindOfInterface(interface);
        if (!kinds.contains(kind))
            kinds.append(kind);
    }
    if (kinds.isEmpty())
        kinds.append(QStringLiteral("none"));
    return kinds;
}

QStringList currentLinkKinds()
{
    // The interfaces are the truth about which links exist: a backend that never signals (Qt's
    // GLib one, where no network service runs) would otherwise keep its first answer for good.
    // Where a link exists, NetworkManager names the medium of the default route.
    const QStringList kinds = linkKindsOf(QNetworkInterface::allInterfaces());
    // With no live interface the answer is ["none"] whatever the backend says, so a backend stuck
    // on an old answer cannot report a link that is gone.
    if (kinds == QStringList{QStringLiteral("none")})
        return kinds;
    if (auto* information = QNetworkInformation::instance()) {
        if (information->reachability() != QNetworkInformation::Reachability::Disconnected) {
            const QString medium = kindOfMedium(information->transportMedium());
            if (!medium.isEmpty())
                return {medium};
        }
    }
    return kinds;
}

} // namespace host
