/*
 * Builds Material tonal-spot colour schemes from a seed colour and blends two schemes. Only the
 * seed's HCT hue is used: it picks six tonal palettes, and DRAVIKS_COLOR_ROLES expands into one
 * assignment per role that reads the light or dark tone from that role's palette. kMembers expands
 * the same table into pointers-to-member, so role(i) and setRole(i) address fields in the same
 * order as roleNames().
 */
#include "material/color/color_scheme.h"

#include "material/color/color_math.h"
#include "material/color/hct.h"
#include "material/color/tonal_palette.h"

#include <array>

namespace material::color {

namespace {

struct Palettes {
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;
};

// The tonal-spot palettes: a calm primary, a muted secondary, a tertiary a sixth of the hue
// circle away, near-grey neutrals and the fixed red error palette.
Palettes tonalSpotPalettes(double hue)
{
    return Palettes{
        TonalPalette(hue, 36.0), TonalPalette(hue, 16.0), TonalPalette(sanitizeDegrees(hue + 60.0), 24.0),
        TonalPalette(hue, 6.0),  TonalPalette(hue, 8.0),  TonalPalette(25.0, 84.0),
    };
}

// Rounds to the nearest integer and bounds to 0..255.
int channel(double from, double to, double t) { return qBound(0, qRound(from + (to - from) * t), 255); }

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    return QColor(channel(a.red(), b.red(), t), channel(a.green(), b.green(), t), channel(a.blue(), b.blue(), t),
                  channel(a.alpha(), b.alpha(), t));
}

using Member = QColor ColorScheme::*;

// Must expand the same macro as roleNames so index i names the same role in both.
const std::array kMembers{
#define DRAVIKS_ROLE_MEMBER(name, palette, light, dark) &ColorScheme::name,
    DRAVIKS_COLOR_ROLES(DRAVIKS_ROLE_MEMBER)
#undef DRAVIKS_ROLE_MEMBER
};

} // namespace

ColorScheme ColorScheme::tonalSpot(QColor seed, bool dark)
{
    const Palettes palettes = tonalSpotPalettes(Hct::fromArgb(seed.rgb()).hue());
    ColorScheme scheme;
    scheme.dark = dark;
// The tone parameter is named darkTone so it does not replace the function's own dark flag inside
// the macro body.
#define DRAVIKS_ASSIGN_ROLE(name, palette, light, darkTone)                                                            \
    scheme.name = QColor::fromRgb(palettes.palette.tone(dark ? (darkTone) : (light)));
    DRAVIKS_COLOR_ROLES(DRAVIKS_ASSIGN_ROLE)
#undef DRAVIKS_ASSIGN_ROLE
    return scheme;
}

const QList<QString>& ColorScheme::roleNames()
{
    static const QList<QString> names{
#define DRAVIKS_ROLE_NAME(name, palette, light, dark) QStringLiteral(#name),
        DRAVIKS_COLOR_ROLES(DRAVIKS_ROLE_NAME)
#undef DRAVIKS_ROLE_NAME
    };
    return names;
}

// at() throws std::out_of_range for an index outside the role table.
QColor ColorScheme::role(qsizetype index) const { return this->*kMembers.at(index); }

void ColorScheme::setRole(qsizetype index, QColor value) { this->*kMembers.at(index) = value; }

ColorScheme ColorScheme::lerp(const ColorScheme& a, const ColorScheme& b, double t)
{
    // Non-role fields such as dark come from the nearer end; at t = 0.5 that is b.
    ColorScheme out = t < 0.5 ? a : b;
    for (qsizetype i = 0; i < qsizetype(kMembers.size()); ++i)
        out.setRole(i, lerpColor(a.role(i), b.role(i), t));
    return out;
}

} // namespace material::color
