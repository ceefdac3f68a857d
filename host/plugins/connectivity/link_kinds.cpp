#include "link_kinds.h"

#include <QNetworkInformation>

namespace host {

namespace {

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
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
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
    // NetworkManager knows the medium of the default route; where it does not run, the
    // interfaces tell.
    if (auto* information = QNetworkInformation::instance()) {
        if (information->reachability() == QNetworkInformation::Reachability::Disconnected)
            return {QStringLiteral("none")};
        const QString medium = kindOfMedium(information->transportMedium());
        if (!medium.isEmpty())
            return {medium};
    }
    return linkKindsOf(QNetworkInterface::allInterfaces());
}

} // namespace host
