#pragma once

#include <QNetworkInterface>
#include <QStringList>

namespace host {

// The kinds of link ("wifi", "ethernet", "mobile", "vpn", "bluetooth", "other"), or ["none"].
QStringList currentLinkKinds();

// The kinds that a set of interfaces gives; only interfaces that are up and running and not
// loopback count.
QStringList linkKindsOf(const QList<QNetworkInterface>& interfaces);

} // namespace host
