#pragma once

#include "material/navigation/page.h"

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

namespace material {

Q_NAMESPACE

// The motion axis of a shared-axis page transition.
enum class SharedAxisTransitionType { horizontal, vertical, scaled };
Q_ENUM_NS(SharedAxisTransitionType)

// "SharedAxisTransitionType.horizontal" and so on.
QString toString(SharedAxisTransitionType type);

// A cubic Bezier easing through (0, 0) and (1, 1) given by its two inner control points.
struct CubicCurve {
    double x1, y1, x2, y2;

    double transform(double t) const;
};

inline constexpr CubicCurve kDecelerate{0.0, 0.0, 0.2, 1.0};
inline constexpr CubicCurve kEmphasizedDecelerate{0.05, 0.7, 0.1, 1.0};

// The page-transition builder of the theme: the entering or leaving page slides along its
// axis and fades, driven by the route's animation value t (0 off screen, 1 fully shown);
// the page beneath stays where it is.
struct SharedAxisTransition {
    SharedAxisTransitionType type = SharedAxisTransitionType::horizontal;

    double opacity(double t) const;
    // Offset in fractions of the page's size; `reverse` is true while the route is popped.
    QPointF offset(double t, bool reverse = false) const;

    bool operator==(const SharedAxisTransition&) const = default;

protected:
    QPointF _getOffsetAnimation(double t) const;
};

// The transition of a route made by M3MotionTheme::createRoute: rises from below when it
// opens and keeps moving up when it closes.
struct VerticalRouteTransition : SharedAxisTransition {
    VerticalRouteTransition() : SharedAxisTransition{SharedAxisTransitionType::vertical} {}
    QPointF offset(double t, bool reverse) const;
};

// Page motion of the app. The navigator's QML host animates each route's value t linearly
// over the route's duration and places the page with offset() and opacity().
class M3MotionTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The host's transition length until the first route sets its own.
    Q_PROPERTY(int pageDuration READ pageDuration CONSTANT)
public:
    // The one transition for every platform: horizontal shared axis.
    static SharedAxisTransition getPageTransitionsTheme();
    // A route for `page` that rises in and leaves upward, 400 ms each way, marked as a
    // full-screen dialog.
    static Route createRoute(Page page);

    static constexpr int kPageDurationMs = 300;
    static constexpr int kVerticalRouteDurationMs = 400;
    int pageDuration() const { return kPageDurationMs; }

    // For the QML host: the page's offset (fractions of its size) and opacity at t for a
    // route of the given RouteMotion; `reverse` while the route is being popped.
    Q_INVOKABLE static QPointF offset(int motion, double t, bool reverse);
    Q_INVOKABLE static double opacity(double t);
};

} // namespace material
