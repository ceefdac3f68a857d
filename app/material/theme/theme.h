/*
 * Declares the Theme singleton and the helper that derives its schemes. Theme stores a light and a
 * dark scheme, a shown scheme that an animation moves between them, and a fixed type scale. Each
 * colour property reads shown_ and shares the one colorsChanged signal, so QML bindings update on
 * every animation step. Text styles, corner radii and elevation levels are constant; only dark,
 * the colours and filledIconFamily notify. C++ code reaches the object through instance(), and
 * create hands QML that same object.
 */
#pragma once

#include "material/color/color_scheme.h"
#include "material/theme/text_style.h"

#include <QColor>
#include <QObject>
#include <QVariantAnimation>

#include <optional>
#include <utility>

// Forward declarations are enough, since create only takes pointers to the engines.
class QQmlEngine;
class QJSEngine;

namespace material {

// The app's seed colour, for both schemes when the desktop offers no accent colour.
inline constexpr QRgb kSeedColor = 0xFF4ECCA3;

// Light and dark tonal-spot schemes of the desktop's accent colour, else of the seed.
std::pair<color::ColorScheme, color::ColorScheme> schemesForAccent(std::optional<QColor> accent);

// The theme every control draws with: the colour roles of the shown scheme (blended over
// 200 ms whenever the scheme changes), the type scale, the font families and shape sizes.
// One instance for the process; QML sees it as the singleton Theme.
class Theme : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFamily READ iconFamily CONSTANT)
    Q_PROPERTY(QString filledIconFamily READ filledIconFamily NOTIFY filledIconFamilyChanged)
    Q_PROPERTY(int animationDuration READ animationDuration CONSTANT)
    // Shape scale (corner radii) and elevation levels (dp).
    Q_PROPERTY(int cornerExtraSmall MEMBER cornerExtraSmall_ CONSTANT)
    Q_PROPERTY(int cornerSmall MEMBER cornerSmall_ CONSTANT)
    Q_PROPERTY(int cornerMedium MEMBER cornerMedium_ CONSTANT)
    Q_PROPERTY(int cornerLarge MEMBER cornerLarge_ CONSTANT)
    Q_PROPERTY(int cornerExtraLarge MEMBER cornerExtraLarge_ CONSTANT)
    Q_PROPERTY(QList<int> elevationLevels MEMBER elevationLevels_ CONSTANT)

    Q_PROPERTY(material::TextStyle displayLarge READ displayLarge CONSTANT)
    Q_PROPERTY(material::TextStyle displayMedium READ displayMedium CONSTANT)
    Q_PROPERTY(material::TextStyle displaySmall READ displaySmall CONSTANT)
    Q_PROPERTY(material::TextStyle headlineLarge READ headlineLarge CONSTANT)
    Q_PROPERTY(material::TextStyle headlineMedium READ headlineMedium CONSTANT)
    Q_PROPERTY(material::TextStyle headlineSmall READ headlineSmall CONSTANT)
    Q_PROPERTY(material::TextStyle titleLarge READ titleLarge CONSTANT)
    Q_PROPERTY(material::TextStyle titleMedium READ titleMedium CONSTANT)
    Q_PROPERTY(material::TextStyle titleSmall READ titleSmall CONSTANT)
    Q_PROPERTY(material::TextStyle bodyLarge READ bodyLarge CONSTANT)
    Q_PROPERTY(material::TextStyle bodyMedium READ bodyMedium CONSTANT)
    Q_PROPERTY(material::TextStyle bodySmall READ bodySmall CONSTANT)
    Q_PROPERTY(material::TextStyle labelLarge READ labelLarge CONSTANT)
    Q_PROPERTY(material::TextStyle labelMedium READ labelMedium CONSTANT)
    Q_PROPERTY(material::TextStyle labelSmall READ labelSmall CONSTANT)

    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryFixed READ primaryFixed NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryFixedDim READ primaryFixedDim NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimaryFixed READ onPrimaryFixed NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimaryFixedVariant READ onPrimaryFixedVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceTint READ surfaceTint NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryFixed READ secondaryFixed NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryFixedDim READ secondaryFixedDim NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondaryFixed READ onSecondaryFixed NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondaryFixedVariant READ onSecondaryFixedVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryFixed READ tertiaryFixed NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryFixedDim READ tertiaryFixedDim NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiaryFixed READ onTertiaryFixed NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiaryFixedVariant READ onTertiaryFixedVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor error READ error NOTIFY colorsChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY colorsChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY colorsChanged)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor onInverseSurface READ onInverseSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY colorsChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY colorsChanged)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY colorsChanged)

public:
    // Creates the theme on first use; each later call returns the same object.
    static Theme& instance();
    // A QML singleton factory. Both engine arguments are unused, and the object stays owned by
    // C++.
    static Theme* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Which of the two schemes is shown; a change blends the colours over 200 ms.
    void setDark(bool dark);
    bool dark() const { return dark_; }
    // Takes both schemes at once, such as the pair schemesForAccent returns, then blends to the
    // one that dark selects.
    void setSchemes(color::ColorScheme light, color::ColorScheme dark);

    // The stored targets of the two modes, not the colours drawn while a blend runs.
    const color::ColorScheme& lightScheme() const { return light_; }
    const color::ColorScheme& darkScheme() const { return darkScheme_; }
    // The colours as drawn right now (between two schemes while blending).
    const color::ColorScheme& shown() const { return shown_; }
    // Built once in the constructor and never replaced.
    const TypeScale& typeScale() const { return type_; }

    // Read from bodyMedium; the standard scale gives all fifteen roles the same family.
    QString fontFamily() const;
    // A fixed family name; whether that font is loaded is not checked here.
    QString iconFamily() const;
    // The filled icon font when it is loaded, else the outlined one.
    QString filledIconFamily() const;
    // The same 200 ms as the colour blend, for controls that want to animate in step with it.
    int animationDuration() const;

    // Each colour getter returns one role of shown_. While a blend runs, these values change on
    // every animation step, all announced by colorsChanged.
    QColor primary() const { return shown_.primary; }
    QColor onPrimary() const { return shown_.onPrimary; }
    QColor primaryContainer() const { return shown_.primaryContainer; }
    QColor onPrimaryContainer() const { return shown_.onPrimaryContainer; }
    QColor inversePrimary() const { return shown_.inversePrimary; }
    QColor primaryFixed() const { return shown_.primaryFixed; }
    QColor primaryFixedDim() const { return shown_.primaryFixedDim; }
    QColor onPrimaryFixed() const { return shown_.onPrimaryFixed; }
    QColor onPrimaryFixedVariant() const { return shown_.onPrimaryFixedVariant; }
    QColor surfaceTint() const { return shown_.surfaceTint; }
    QColor secondary() const { return shown_.secondary; }
    QColor onSecondary() const { return shown_.onSecondary; }
    QColor secondaryContainer() const { return shown_.secondaryContainer; }
    QColor onSecondaryContainer() const { return shown_.onSecondaryContainer; }
    QColor secondaryFixed() const { return shown_.secondaryFixed; }
    QColor secondaryFixedDim() const { return shown_.secondaryFixedDim; }
    QColor onSecondaryFixed() const { return shown_.onSecondaryFixed; }
    QColor onSecondaryFixedVariant() const { return shown_.onSecondaryFixedVariant; }
    QColor tertiary() const { return shown_.tertiary; }
    QColor onTertiary() const { return shown_.onTertiary; }
    QColor tertiaryContainer() const { return shown_.tertiaryContainer; }
    QColor onTertiaryContainer() const { return shown_.onTertiaryContainer; }
    QColor tertiaryFixed() const { return shown_.tertiaryFixed; }
    QColor tertiaryFixedDim() const { return shown_.tertiaryFixedDim; }
    QColor onTertiaryFixed() const { return shown_.onTertiaryFixed; }
    QColor onTertiaryFixedVariant() const { return shown_.onTertiaryFixedVariant; }
    QColor error() const { return shown_.error; }
    QColor onError() const { return shown_.onError; }
    QColor errorContainer() const { return shown_.errorContainer; }
    QColor onErrorContainer() const { return shown_.onErrorContainer; }
    QColor surface() const { return shown_.surface; }
    QColor onSurface() const { return shown_.onSurface; }
    QColor surfaceDim() const { return shown_.surfaceDim; }
    QColor surfaceBright() const { return shown_.surfaceBright; }
    QColor surfaceContainerLowest() const { return shown_.surfaceContainerLowest; }
    QColor surfaceContainerLow() const { return shown_.surfaceContainerLow; }
    QColor surfaceContainer() const { return shown_.surfaceContainer; }
    QColor surfaceContainerHigh() const { return shown_.surfaceContainerHigh; }
    QColor surfaceContainerHighest() const { return shown_.surfaceContainerHighest; }
    QColor inverseSurface() const { return shown_.inverseSurface; }
    QColor onInverseSurface() const { return shown_.onInverseSurface; }
    QColor shadow() const { return shown_.shadow; }
    QColor scrim() const { return shown_.scrim; }
    QColor surfaceVariant() const { return shown_.surfaceVariant; }
    QColor onSurfaceVariant() const { return shown_.onSurfaceVariant; }
    QColor outline() const { return shown_.outline; }
    QColor outlineVariant() const { return shown_.outlineVariant; }

    // Each returns a copy of a style built in the constructor; the styles never change, which
    // matches their CONSTANT properties.
    TextStyle displayLarge() const { return type_.displayLarge; }
    TextStyle displayMedium() const { return type_.displayMedium; }
    TextStyle displaySmall() const { return type_.displaySmall; }
    TextStyle headlineLarge() const { return type_.headlineLarge; }
    TextStyle headlineMedium() const { return type_.headlineMedium; }
    TextStyle headlineSmall() const { return type_.headlineSmall; }
    TextStyle titleLarge() const { return type_.titleLarge; }
    TextStyle titleMedium() const { return type_.titleMedium; }
    TextStyle titleSmall() const { return type_.titleSmall; }
    TextStyle bodyLarge() const { return type_.bodyLarge; }
    TextStyle bodyMedium() const { return type_.bodyMedium; }
    TextStyle bodySmall() const { return type_.bodySmall; }
    TextStyle labelLarge() const { return type_.labelLarge; }
    TextStyle labelMedium() const { return type_.labelMedium; }
    TextStyle labelSmall() const { return type_.labelSmall; }

    // A text style with another weight (styles that a component sets in a heavier weight).
    Q_INVOKABLE material::TextStyle withWeight(const material::TextStyle& style, int weight) const;
    // Text in `color` made readable on an opaque `background`: the same hue, darker or lighter
    // as far as a contrast of 4.5:1 (with a little to spare) needs.
    Q_INVOKABLE QColor readableOn(const QColor& color, const QColor& background) const;

signals:
    // Emitted only when the value really changes, before the colour blend begins.
    void darkChanged();
    // Emitted on every step of the blend and once more when it finishes; there are no signals per
    // role.
    void colorsChanged();
    // Emitted on every font database change, including changes that do not touch the filled icon
    // font.
    void filledIconFamilyChanged();

private:
    // Private, so instance() is the only way to make a Theme.
    Theme();

    // Corner radii of the shape scale, rising from 4 for extra small to 28 for extra large.
    int cornerExtraSmall_ = 4;
    int cornerSmall_ = 8;
    int cornerMedium_ = 12;
    int cornerLarge_ = 16;
    int cornerExtraLarge_ = 28;
    // Six elevation levels, indices 0 to 5.
    QList<int> elevationLevels_{0, 1, 3, 6, 8, 12};
    // Stops any running blend, then animates from the shown colours to target unless they are
    // already equal.
    void blendTo(const color::ColorScheme& target);

    // Starts true, so the first scheme shown is the dark one.
    bool dark_ = true;
    // The targets of the two modes; only setSchemes replaces them after construction.
    color::ColorScheme light_;
    color::ColorScheme darkScheme_;
    // What the colour getters read. It equals the scheme for the current mode, except while a
    // blend runs or after one was stopped midway.
    color::ColorScheme shown_;
    // The two ends of the current blend, fixed when blendTo starts it.
    color::ColorScheme blendFrom_;
    color::ColorScheme blendTarget_;
    // Runs from 0 to 1 over kBlendMs; the constructor connects its value and finish signals to the
    // updates of shown_.
    QVariantAnimation blend_;
    // Initialised in the constructor's initialiser list from the fixed family; no other member
    // depends on it.
    TypeScale type_;
};

} // namespace material
