/*
 * Declares the ColorScheme value type together with the DRAVIKS_COLOR_ROLES table that defines it.
 * Each row names a role, the tonal palette it draws from and its tone on the 0..100 scale in light
 * and dark mode; primary, for example, is tone 40 in light and 80 in dark, and onPrimary takes the
 * opposite end at 100 and 20. Expanding the macro with different X arguments produces the struct's
 * fields, the assignments in tonalSpot, the name list and the member-pointer table used for
 * indexed access. Adding, removing or reordering a row therefore updates all of them together, and
 * row order is the index order used by roleNames, role and setRole.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace material::color {

// Every colour role of a Material 3 scheme, as an X-macro so that the scheme, its tone
// table and the theme's QML properties are listed once.
// X(name, palette, light tone, dark tone)
#define DRAVIKS_COLOR_ROLES(X)                                                                                         \
    X(primary, primary, 40, 80)                                                                                        \
    X(onPrimary, primary, 100, 20)                                                                                     \
    X(primaryContainer, primary, 90, 30)                                                                               \
    X(onPrimaryContainer, primary, 30, 90)                                                                             \
    X(inversePrimary, primary, 80, 40)                                                                                 \
    X(primaryFixed, primary, 90, 90)                                                                                   \
    X(primaryFixedDim, primary, 80, 80)                                                                                \
    X(onPrimaryFixed, primary, 10, 10)                                                                                 \
    X(onPrimaryFixedVariant, primary, 30, 30)                                                                          \
    X(surfaceTint, primary, 40, 80)                                                                                    \
    X(secondary, secondary, 40, 80)                                                                                    \
    X(onSecondary, secondary, 100, 20)                                                                                 \
    X(secondaryContainer, secondary, 90, 30)                                                                           \
    X(onSecondaryContainer, secondary, 30, 90)                                                                         \
    X(secondaryFixed, secondary, 90, 90)                                                                               \
    X(secondaryFixedDim, secondary, 80, 80)                                                                            \
    X(onSecondaryFixed, secondary, 10, 10)                                                                             \
    X(onSecondaryFixedVariant, secondary, 30, 30)                                                                      \
    X(tertiary, tertiary, 40, 80)                                                                                      \
    X(onTertiary, tertiary, 100, 20)                                                                                   \
    X(tertiaryContainer, tertiary, 90, 30)                                                                             \
    X(onTertiaryContainer, tertiary, 30, 90)                                                                           \
    X(tertiaryFixed, tertiary, 90, 90)                                                                                 \
    X(tertiaryFixedDim, tertiary, 80, 80)                                                                              \
    X(onTertiaryFixed, tertiary, 10, 10)                                                                               \
    X(onTertiaryFixedVariant, tertiary, 30, 30)                                                                        \
    X(error, error, 40, 80)                                                                                            \
    X(onError, error, 100, 20)                                                                                         \
    X(errorContainer, error, 90, 30)                                                                                   \
    X(onErrorContainer, error, 30, 90)                                                                                 \
    X(surface, neutral, 98, 6)                                                                                         \
    X(onSurface, neutral, 10, 90)                                                                                      \
    X(surfaceDim, neutral, 87, 6)                                                                                      \
    X(surfaceBright, neutral, 98, 24)                                                                                  \
    X(surfaceContainerLowest, neutral, 100, 4)                                                                         \
    X(surfaceContainerLow, neutral, 96, 10)                                                                            \
    X(surfaceContainer, neutral, 94, 12)                                                                               \
    X(surfaceContainerHigh, neutral, 92, 17)                                                                           \
    X(surfaceContainerHighest, neutral, 90, 22)                                                                        \
    X(inverseSurface, neutral, 20, 90)                                                                                 \
    X(onInverseSurface, neutral, 95, 20)                                                                               \
    X(shadow, neutral, 0, 0)                                                                                           \
    X(scrim, neutral, 0, 0)                                                                                            \
    X(surfaceVariant, neutralVariant, 90, 30)                                                                          \
    X(onSurfaceVariant, neutralVariant, 30, 80)                                                                        \
    X(outline, neutralVariant, 50, 60)                                                                                 \
    X(outlineVariant, neutralVariant, 80, 30)

// One complete scheme. The standard-contrast tonal-spot tones always meet their contrast
// targets, so each role is simply its palette at the role's tone.
struct ColorScheme {
// Expands to one QColor field per row, 47 in all, in table order.
#define DRAVIKS_DECLARE_ROLE(name, palette, light, dark) QColor name;
    // Fields default-construct to invalid QColor values, so a scheme that tonalSpot or lerp did
    // not fill has invalid roles until each is set.
    DRAVIKS_COLOR_ROLES(DRAVIKS_DECLARE_ROLE)
#undef DRAVIKS_DECLARE_ROLE
    bool dark = false;

    // The tonal-spot scheme of a seed colour (the platform default variant).
    static ColorScheme tonalSpot(QColor seed, bool dark);

    // Role names in declaration order, and access by index in that order.
    static const QList<QString>& roleNames();
    // The index must lie in 0..roleNames().size()-1; the definition checks it through kMembers.at,
    // which throws when it is out of range.
    QColor role(qsizetype index) const;
    // Writes through the same member-pointer table, so index i here and in role refer to the same
    // field.
    void setRole(qsizetype index, QColor value);

    // Each role at fraction t of the way from a to b (sRGB components, as the toolkit blends).
    static ColorScheme lerp(const ColorScheme& a, const ColorScheme& b, double t);

    // Compares every role field and the dark flag, so two schemes with equal colours but different
    // dark flags are unequal.
    bool operator==(const ColorScheme&) const = default;
};

} // namespace material::color
