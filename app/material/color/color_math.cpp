/*
 * Supplies the colour arithmetic shared by the CAM16 and scheme code: 3x3 matrix helpers, the sRGB
 * transfer curve, sRGB to XYZ conversion, CIE L* to Y and the WCAG contrast ratio. Linear
 * quantities use a 0..100 scale, so an 8-bit component becomes linear light through linearized,
 * then XYZ through kSrgbToXyz; the reverse goes through the cached inverse matrix and
 * delinearized, which rounds and clamps to 0..255. Alpha is dropped on the way in, and qRgb makes
 * every output opaque.
 */
#include "material/color/color_math.h"

#include <algorithm>
#include <cmath>

namespace material::color {

namespace {

// sRGB primaries with the D65 white (IEC 61966-2-1).
constexpr Mat3 kSrgbToXyz{{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};

// Inverted once on first use and reused by linearRgbFromXyz.
const Mat3& xyzToSrgb()
{
    static const Mat3 matrix = inverse(kSrgbToXyz);
    return matrix;
}

// CIE 1976 constants: epsilon = (6/29)^3, kappa = (29/3)^3.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

// Below epsilon the cube root is replaced by a line; both pieces give 24/116 at t = epsilon, so
// the curve has no jump.
double labF(double t) { return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0; }

double labInvF(double ft)
{
    const double cube = ft * ft * ft;
    // Tests the cube against epsilon, mirroring labF, so the two stay inverses across the joint.
    return cube > kEpsilon ? cube : (116.0 * ft - 16.0) / kKappa;
}

} // namespace

Vec3 multiply(const Mat3& m, const Vec3& v)
{
    Vec3 out{};
    for (int row = 0; row < 3; ++row)
        out[row] = m[row][0] * v[0] + m[row][1] * v[1] + m[row][2] * v[2];
    return out;
}

Mat3 inverse(const Mat3& m)
{
    // Cofactor expansion along the first row; the entries below are the transposed cofactors (the
    // adjugate) divided by det.
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Mat3 out{};
    out[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    out[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    out[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return out;
}

double linearized(int component)
{
    const double normalized = component / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int delinearized(double linear)
{
    const double normalized = linear / 100.0;
    const double encoded =
        normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    // Out-of-gamut values clamp per channel: a negative linear value gives 0, and linear 100 gives
    // exactly 255.
    return std::clamp(static_cast<int>(std::lround(encoded * 255.0)), 0, 255);
}

Vec3 xyzFromLinearRgb(const Vec3& rgb) { return multiply(kSrgbToXyz, rgb); }

Vec3 linearRgbFromXyz(const Vec3& xyz) { return multiply(xyzToSrgb(), xyz); }

Vec3 xyzFromArgb(QRgb argb)
{
    return xyzFromLinearRgb({linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb))});
}

QRgb argbFromLinearRgb(const Vec3& rgb)
{
    return qRgb(delinearized(rgb[0]), delinearized(rgb[1]), delinearized(rgb[2]));
}

double lstarFromY(double y) { return 116.0 * labF(y / 100.0) - 16.0; }

double yFromLstar(double lstar) { return 100.0 * labInvF((lstar + 16.0) / 116.0); }

double lstarFromArgb(QRgb argb) { return lstarFromY(xyzFromArgb(argb)[1]); }

QRgb argbFromLstar(double lstar)
{
    // Equal components give a grey whose L* matches the request, up to 8-bit rounding.
    const int component = delinearized(yFromLstar(lstar));
    return qRgb(component, component, component);
}

double sanitizeDegrees(double degrees)
{
    // fmod keeps the sign, so -30 becomes 330 and 725 becomes 5.
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

double contrastRatio(QRgb a, QRgb b)
{
    // Relative luminance on 0..1 from the linear components (0..100).
    const auto luminance = [](QRgb argb) {
        return (0.2126 * linearized(qRed(argb)) + 0.7152 * linearized(qGreen(argb)) +
                0.0722 * linearized(qBlue(argb))) /
               100.0;
    };
    const double first = luminance(a);
    const double second = luminance(b);
    // White against black gives 1.05 / 0.05 = 21; identical colours give 1.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

} // namespace material::color
