/*
 * Converts between CIE XYZ and CAM16 appearance correlates under one fixed set of viewing
 * conditions. makeStandard derives those conditions, and standard() holds them in a function-local
 * static, so every call that takes the default argument shares one object. fromXyz runs forward:
 * CAT16 cone responses, per-channel adaptation by rgbD, nonlinear compression, then opponent
 * signals a and b from which hue, lightness J, chroma and the other correlates follow. xyzFromJch
 * runs the same chain backwards, undoing compression with uncompressed and adaptation by dividing
 * by rgbD before the inverse CAT16 matrix.
 */
#include "material/color/cam16.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace material::color {

namespace {

// CAT16 chromatic adaptation matrix.
constexpr Mat3 kCat16{{
    {0.401288, 0.650173, -0.051461},
    {-0.250268, 1.204414, 0.045854},
    {-0.002079, 0.048952, 0.953127},
}};

// Inverted once on first use and reused; inverse divides by the determinant, so kCat16 must stay
// non-singular.
const Mat3& cat16Inverse()
{
    static const Mat3 matrix = inverse(kCat16);
    return matrix;
}

constexpr double kWhiteD65[3]{95.047, 100.0, 108.883};

// Gives 0 for 0, so a zero cone response stays zero through compressed and uncompressed.
double signum(double value) { return value < 0 ? -1.0 : (value > 0 ? 1.0 : 0.0); }

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Post-adaptation cone response compression (without the constant 0.1 offset, which the
// achromatic signal's -0.305 would cancel).
double compressed(double component, double fl)
{
    // Works on the magnitude and restores the sign afterwards, because pow of a negative base with
    // exponent 0.42 yields NaN; the result's magnitude stays below 400.
    const double factor = std::pow(fl * std::abs(component) / 100.0, 0.42);
    return signum(component) * 400.0 * factor / (factor + 27.13);
}

double uncompressed(double component, double fl)
{
    // Above a magnitude of 400 the denominator turns negative, so the base is clamped to 0 and the
    // channel maps to 0 instead of NaN.
    const double base = std::max(0.0, 27.13 * std::abs(component) / (400.0 - std::abs(component)));
    return signum(component) * 100.0 / fl * std::pow(base, 1.0 / 0.42);
}

// Adds 2 to the angle in radians; since cos spans -1..1 the factor spans 0.7..1.2.
double eccentricity(double hueDegrees) { return 0.25 * (std::cos(radians(hueDegrees) + 2.0) + 3.8); }

ViewingConditions makeStandard()
{
    // yFromLstar(50) is about 18.42, so the adapting luminance is 200/pi * 0.1842, roughly 11.7.
    const double adaptingLuminance = 200.0 / std::numbers::pi * yFromLstar(50.0) / 100.0;
    const double backgroundY = yFromLstar(50.0);
    // Average surround.
    const double f = 1.0;
    const double c = 0.69;
    const double nc = f;

    const Vec3 rgbW = multiply(kCat16, {kWhiteD65[0], kWhiteD65[1], kWhiteD65[2]});
    // With that luminance D = 1 - 0.278 * exp(-53.7/92), about 1 - 0.278 * 0.558, roughly 0.845.
    const double d = std::clamp(f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0)), 0.0, 1.0);
    // Blends full adaptation to the white (100/rgbW) with none (1) by D; fromXyz multiplies by
    // these gains and xyzFromJch divides, so both paths must keep them in step.
    const Vec3 rgbD{
        d * (100.0 / rgbW[0]) + 1.0 - d,
        d * (100.0 / rgbW[1]) + 1.0 - d,
        d * (100.0 / rgbW[2]) + 1.0 - d,
    };
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double fl = k4 * adaptingLuminance + 0.1 * (1.0 - k4) * (1.0 - k4) * std::cbrt(5.0 * adaptingLuminance);
    // n is Yb/Yw, about 0.184; z and nbb both derive from it, so the background enters only
    // through n.
    const double n = backgroundY / kWhiteD65[1];
    const double z = 1.48 + std::sqrt(n);
    const double nbb = 0.725 / std::pow(n, 0.2);

    double adapted[3];
    for (int i = 0; i < 3; ++i)
        adapted[i] = compressed(rgbD[i] * rgbW[i], fl);
    const double aw = (2.0 * adapted[0] + adapted[1] + 0.05 * adapted[2]) * nbb;
    // Positional initialization must follow the field order of ViewingConditions; nbb appears
    // twice because ncb takes the same value.
    return ViewingConditions{n, aw, nbb, nbb, c, nc, rgbD, fl, std::pow(fl, 0.25), z};
}

} // namespace

const ViewingConditions& ViewingConditions::standard()
{
    static const ViewingConditions conditions = makeStandard();
    return conditions;
}

Cam16 Cam16::fromXyz(const Vec3& xyz, const ViewingConditions& vc)
{
    const Vec3 cone = multiply(kCat16, xyz);
    const double rA = compressed(vc.rgbD[0] * cone[0], vc.fl);
    const double gA = compressed(vc.rgbD[1] * cone[1], vc.fl);
    const double bA = compressed(vc.rgbD[2] * cone[2], vc.fl);

    const double a = (11.0 * rA - 12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

    // atan2 gives -180..180; sanitizeDegrees folds that into 0..360.
    const double hue = sanitizeDegrees(std::atan2(b, a) * 180.0 / std::numbers::pi);
    const double achromatic = p2 * vc.nbb;
    // When the achromatic signal equals aw, J is exactly 100.
    const double j = 100.0 * std::pow(achromatic / vc.aw, vc.c * vc.z);
    const double q = 4.0 / vc.c * std::sqrt(j / 100.0) * (vc.aw + 4.0) * vc.flRoot;

    const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
    const double p1 = 50000.0 / 13.0 * eccentricity(huePrime) * vc.nc * vc.ncb;
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double chroma = alpha * std::sqrt(j / 100.0);
    const double m = chroma * vc.flRoot;
    const double s = 50.0 * std::sqrt(alpha * vc.c / (vc.aw + 4.0));
    return Cam16{hue, chroma, j, q, m, s};
}

Cam16 Cam16::fromArgb(QRgb argb) { return fromXyz(xyzFromArgb(argb)); }

Vec3 Cam16::xyzFromJch(double j, double chroma, double hue, const ViewingConditions& vc)
{
    // Alpha is taken as 0 when chroma or J is zero, which avoids dividing by zero at J = 0 and
    // yields a neutral colour.
    const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
    const double hRad = radians(hue);
    // Inverts the J formula in fromXyz to recover the achromatic signal.
    const double achromatic = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
    const double p1 = eccentricity(hue) * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double p2 = achromatic / vc.nbb;
    const double hSin = std::sin(hRad);
    const double hCos = std::cos(hRad);
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos;
    const double b = gamma * hSin;
    const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
    const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
    const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
    const Vec3 cone{
        uncompressed(rA, vc.fl) / vc.rgbD[0],
        uncompressed(gA, vc.fl) / vc.rgbD[1],
        uncompressed(bA, vc.fl) / vc.rgbD[2],
    };
    return multiply(cat16Inverse(), cone);
}

} // namespace material::color
