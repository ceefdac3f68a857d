#pragma once

#include <QRgb>

#include <array>

namespace material::color {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

Vec3 multiply(const Mat3& m, const Vec3& v);
Mat3 inverse(const Mat3& m);

// sRGB component (0..255) to linear light on a 0..100 scale, and back (rounded, clamped).
double linearized(int component);
int delinearized(double linear);

// Linear sRGB (0..100) <-> CIE XYZ (0..100, D65).
Vec3 xyzFromLinearRgb(const Vec3& rgb);
Vec3 linearRgbFromXyz(const Vec3& xyz);
Vec3 xyzFromArgb(QRgb argb);
QRgb argbFromLinearRgb(const Vec3& rgb);

// CIE L* (0..100) <-> relative luminance Y (0..100).
double lstarFromY(double y);
double yFromLstar(double lstar);
double lstarFromArgb(QRgb argb);
QRgb argbFromLstar(double lstar);

// The WCAG contrast ratio of two opaque colours (1 to 21).
double contrastRatio(QRgb a, QRgb b);

// Angle helpers in degrees.
double sanitizeDegrees(double degrees);

} // namespace material::color
