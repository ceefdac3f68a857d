#pragma once

// navigator.h needs Messenger complete (its inline setMessenger).
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

namespace app {

// One of the application's named routes: its page, and whether the page is built for the
// unit that the route's arguments carry under "unit".
struct NamedRoute {
    QString name;
    QUrl page;
    bool takesUnit = false;
};

// The four named routes, the only ones in the system.
const QList<NamedRoute>& namedRoutes();

// The page of the named route, empty when there is no such route.
QUrl pageOfRoute(const QString& name);

// The navigator's table: the named routes whose page this build holds. A route whose page
// is not built yet stays out, so opening it fails plainly instead of showing an empty page.
QHash<QString, material::Navigator::RouteFactory> routeTable();

// The page of a route; a unit route's page gets the value under "unit" of a string-keyed
// map of arguments as its `unit` property (none when the arguments hold none).
material::Page pageFor(const NamedRoute& route, const QVariant& arguments);

} // namespace app
