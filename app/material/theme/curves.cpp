/*
 * Easing functions for QML's Curves singleton: three evaluate cubic curves, and elasticOut
 * computes a damped sine directly.
 */
#include "material/theme/curves.h"

#include "material/navigation/motion.h"

#include <cmath>
#include <numbers>

namespace material {

double Curves::decelerate(double t) { return kDecelerate.transform(t); }

// Builds its curve on each call, unlike the named curve constants that the other two use.
double Curves::easeInOut(double t) { return CubicCurve{0.42, 0.0, 0.58, 1.0}.transform(t); }

double Curves::emphasizedDecelerate(double t) { return kEmphasizedDecelerate.transform(t); }

double Curves::elasticOut(double t, double period)
{
    if (t <= 0.0)
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    // The quarter-period shift makes the formula give 2^0·sin(−π/2)+1 = 0 at t = 0. At t = 1 with
    // the default period it gives about 1.001, which the clamp above replaces with exactly 1.
    const double shift = period / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - shift) * 2.0 * std::numbers::pi / period) + 1.0;
}

} // namespace material

#include "moc_curves.cpp"

// theme_qml_types.h has no source of its own.
#include "moc_theme_qml_types.cpp"
