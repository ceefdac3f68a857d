#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace material {

// A page to show: a QML component (a URL, or a QQmlComponent) and its initial properties.
struct Page {
    QVariant component;
    QVariantMap properties;
};

// How a route moves in and out.
enum class RouteMotion {
    sharedAxis, // the theme's transition: in from the right, out to the right
    vertical,   // M3MotionTheme::createRoute: in from below, out through the top
};

// One entry of the navigator's stack.
struct Route {
    Page page;
    QString name;
    QVariant arguments;
    bool fullscreenDialog = false;
    RouteMotion motion = RouteMotion::sharedAxis;
    int transitionMs = 300;
};

} // namespace material
