/*
 * Evaluates the theme's easing curves and turns a route's animation value into a page offset and
 * opacity. CubicCurve::transform inverts the curve's x coordinate numerically to find the curve
 * parameter for a given time, then returns that parameter's y. The transitions apply the
 * decelerating curves to fading and sliding, and M3MotionTheme picks one by the route's motion for
 * the QML host.
 */
#include "material/navigation/motion.h"

#include <QMetaEnum>

#include <cmath>

namespace material {

namespace {

double bezier(double a, double b, double t)
{
    // One coordinate of a cubic Bezier from 0 through a and b to 1.
    const double u = 1.0 - t;
    // Bernstein form with the endpoints fixed at 0 and 1: with a = 0.2, b = 1 and t = 0.5 it gives
    // 0.075 + 0.375 + 0.125 = 0.575.
    return 3.0 * u * u * t * a + 3.0 * u * t * t * b + t * t * t;
}

double bezierSlope(double a, double b, double t)
{
    const double u = 1.0 - t;
    // Derivative of bezier with respect to t, used as Newton's slope.
    return 3.0 * u * u * a + 6.0 * u * t * (b - a) + 3.0 * t * t * (1.0 - b);
}

} // namespace

QString toString(SharedAxisTransitionType type)
{
    const QMetaEnum meta = QMetaEnum::fromType<SharedAxisTransitionType>();
    return QStringLiteral("SharedAxisTransitionType.") + QLatin1String(meta.valueToKey(int(type)));
}

double CubicCurve::transform(double t) const
{
    if (t <= 0.0)
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    // Solve x(s) = t for the curve parameter s (Newton, with bisection as the fallback).
    double s = t;
    // Newton's method starts from s = t and takes at most 8 steps. A near-flat slope would make
    // the step explode, so it falls back to bisection instead.
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(x1, x2, s) - t;
        if (std::abs(error) < 1e-7)
            return bezier(y1, y2, s);
        const double slope = bezierSlope(x1, x2, s);
        if (std::abs(slope) < 1e-6)
            break;
        s -= error / slope;
    }
    double low = 0.0;
    double high = 1.0;
    // Bisection restarts over [0, 1] and halves the bracket until x is within 1e-9 of t or 60
    // halvings pass.
    s = t;
    for (int i = 0; i < 60; ++i) {
        const double x = bezier(x1, x2, s);
        if (std::abs(x - t) < 1e-9)
            break;
        (x < t ? low : high) = s;
        s = (low + high) / 2.0;
    }
    return bezier(y1, y2, s);
}

double SharedAxisTransition::opacity(double t) const { return kDecelerate.transform(t); }

QPointF SharedAxisTransition::_getOffsetAnimation(double t) const
{
    // remaining falls from 1 to 0 as t goes from 0 to 1, so the page slides in from one full page
    // size away.
    const double remaining = 1.0 - kEmphasizedDecelerate.transform(t);
    switch (type) {
    case SharedAxisTransitionType::horizontal:
        return {remaining, 0.0};
    case SharedAxisTransitionType::vertical:
        return {0.0, remaining};
    case SharedAxisTransitionType::scaled:
        break;
    }
    return {0.0, 0.0};
}

QPointF SharedAxisTransition::offset(double t, bool) const { return _getOffsetAnimation(t); }

QPointF VerticalRouteTransition::offset(double t, bool reverse) const
{
    const double remaining = 1.0 - kEmphasizedDecelerate.transform(t);
    // While popping, the offset is negated, so the leaving page moves upward rather than back
    // down.
    return {0.0, reverse ? -remaining : remaining};
}

SharedAxisTransition M3MotionTheme::getPageTransitionsTheme()
{
    return SharedAxisTransition{SharedAxisTransitionType::horizontal};
}

Route M3MotionTheme::createRoute(Page page)
{
    Route route;
    route.page = std::move(page);
    route.fullscreenDialog = true;
    route.motion = RouteMotion::vertical;
    route.transitionMs = kVerticalRouteDurationMs;
    return route;
}

QPointF M3MotionTheme::offset(int motion, double t, bool reverse)
{
    if (RouteMotion(motion) == RouteMotion::vertical)
        return VerticalRouteTransition().offset(t, reverse);
    return getPageTransitionsTheme().offset(t, reverse);
}

double M3MotionTheme::opacity(double t) { return getPageTransitionsTheme().opacity(t); }

} // namespace material

#include "moc_motion.cpp"
