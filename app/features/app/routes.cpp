/*
 * Holds the fixed table of named routes and turns it into page specs for the navigator. routeTable
 * keeps only the routes whose page is available and builds each page through pageFor.
 */
#include "features/app/routes.h"

#include "features/main/feature_pages.h"

namespace app {

const QList<NamedRoute>& namedRoutes()
{
    // Built once on the first call and shared by pageOfRoute and routeTable.
    static const QList<NamedRoute> routes{
        {QStringLiteral("/add-device"), QUrl(QStringLiteral("qrc:/Draviks/DevicePairing/AddDevicePage.qml")), false},
        {QStringLiteral("/units"), QUrl(QStringLiteral("qrc:/Draviks/Units/UnitsListPageReal.qml")), false},
        {QStringLiteral("/airbnb-scenes"), QUrl(QStringLiteral("qrc:/Draviks/Units/AirbnbScenesPage.qml")), true},
        {QStringLiteral("/property-analytics"), QUrl(QStringLiteral("qrc:/Draviks/Units/PropertyAnalyticsPage.qml")),
         true},
    };
    return routes;
}

QUrl pageOfRoute(const QString& name)
{
    for (const NamedRoute& route : namedRoutes()) {
        if (route.name == name)
            return route.page;
    }
    return {};
}

material::Page pageFor(const NamedRoute& route, const QVariant& arguments)
{
    material::Page page;
    page.component = route.page;
    // An argument that is not a map converts to an empty map, so the page then gets no unit
    // property.
    if (route.takesUnit) {
        const QVariantMap map = arguments.toMap();
        const auto unit = map.constFind(QStringLiteral("unit"));
        if (unit != map.cend())
            page.properties.insert(QStringLiteral("unit"), *unit);
    }
    return page;
}

QHash<QString, material::Navigator::RouteFactory> routeTable()
{
    QHash<QString, material::Navigator::RouteFactory> table;
    for (const NamedRoute& route : namedRoutes()) {
        if (features::isPageAvailable(route.page))
            table.insert(route.name, [route](const QVariant& arguments) { return pageFor(route, arguments); });
    }
    return table;
}

} // namespace app
