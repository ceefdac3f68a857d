#include "material/color/hct.h"

#include "material/color/cam16.h"

#include <cmath>
#include <optional>

namespace material::color {

namespace {

constexpr double kGamutTolerance = 1e-7;

bool inGamut(const Vec3& linearRgb)
{
    for (double component : linearRgb) {
        if (component < -kGamutTolerance || component > 100.0 + kGamutTolerance)
            return false;
    }
    return true;
}

// The linear sRGB colour with this hue and chroma whose luminance is y, found by Newton's
// method on CAM16 lightness; none when it is outside the sRGB gamut or cannot be found.
std::optional<Vec3> colorWithLuminance(double hue, double chroma, double y)
{
    double j = std::sqrt(y) * 11.0;
    for (int iteration = 0; iteration < 60; ++iteration) {
        const Vec3 xyz = Cam16::xyzFromJch(j, chroma, hue);
        const double fnj = xyz[1];
        if (!std::isfinite(fnj) || fnj <= 0.0)
            return std::nullopt;
        if (std::abs(fnj - y) < 1e-9 * std::max(1.0, y)) {
            const Vec3 rgb = linearRgbFromXyz(xyz);
            if (!inGamut(rgb))
                return std::nullopt;
            return rgb;
        }
        // Y grows roughly with the square of J.
        j -= (fnj - y) * j / (2.0 * fnj);
        if (!std::isfinite(j) || j <= 0.0)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QRgb solveHct(double hue, double chroma, double tone)
{
    if (chroma < 1e-4 || tone < 1e-4 || tone > 99.9999)
        return argbFromLstar(tone);
    hue = sanitizeDegrees(hue);
    const double y = yFromLstar(tone);

    if (const auto exact = colorWithLuminance(hue, chroma, y))
        return argbFromLinearRgb(*exact);

    // Out of gamut: the most colourful colour of this hue and luminance lies on the gamut's
    // surface; bisect the chroma towards it.
    double low = 0.0;
    double high = chroma;
    Vec3 best = linearRgbFromXyz(xyzFromLinearRgb({y, y, y}));
    for (int iteration = 0; iteration < 50 && high - low > 1e-9; ++iteration) {
        const double middle = (low + high) / 2.0;
        if (const auto candidate = colorWithLuminance(hue, middle, y)) {
            best = *candidate;
            low = middle;
        } else {
            high = middle;
        }
    }
    return argbFromLinearRgb(best);
}

QRgb withContrast(QRgb foreground, QRgb background, double ratio)
{
    if (contrastRatio(foreground, background) >= ratio)
        return foreground;
    const Hct shown = Hct::fromArgb(foreground);
    const double step = lstarFromArgb(background) >= 50.0 ? -1.0 : 1.0;
    for (double tone = shown.tone() + step; tone >= 0.0 && tone <= 100.0; tone += step) {
        const QRgb candidate = solveHct(shown.hue(), shown.chroma(), tone);
        if (contrastRatio(candidate, background) >= ratio)
            return candidate;
    }
    return step < 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
}

Hct::Hct(QRgb argb) : argb_(qRgb(qRed(argb), qGreen(argb), qBlue(argb)))
{
    const Cam16 cam = Cam16::fromArgb(argb_);
    hue_ = cam.hue;
    chroma_ = cam.chroma;
    tone_ = lstarFromArgb(argb_);
}

Hct Hct::fromArgb(QRgb argb) { return Hct(argb); }

Hct Hct::from(double hue, double chroma, double tone) { return Hct(solveHct(hue, chroma, tone)); }

} // namespace material::color
