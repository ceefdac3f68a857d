/*
 * Implements the process-wide theme. The constructor builds the type scale and the fallback scheme
 * pair and wires a 200 ms animation. Each step of that animation writes a mix of blendFrom_ and
 * blendTarget_ into shown_ and emits colorsChanged. setDark and setSchemes both reach the colours
 * only through blendTo. The filled icon family is checked against the font database on each read,
 * and font database changes re-emit filledIconFamilyChanged.
 */
#include "material/theme/theme.h"

#include "material/color/hct.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QJSEngine>

namespace material {

namespace {

constexpr int kBlendMs = 200;

const QString& filledIconFont()
{
    // A function-local static, so the returned reference stays valid for the rest of the program.
    static const QString family = QStringLiteral("Material Icons");
    return family;
}

} // namespace

std::pair<color::ColorScheme, color::ColorScheme> schemesForAccent(std::optional<QColor> accent)
{
    const auto forSeed = [](const QColor& seed) {
        // Light first, dark second; the constructor's std::tie relies on this order.
        return std::pair{color::ColorScheme::tonalSpot(seed, false), color::ColorScheme::tonalSpot(seed, true)};
    };
    if (accent)
        return forSeed(*accent);
    // The fallback pair is asked for several times while the program starts; it never changes.
    static const std::pair<color::ColorScheme, color::ColorScheme> fallback = forSeed(QColor::fromRgba(kSeedColor));
    return fallback;
}

Theme::Theme() : type_(TypeScale::standard(QStringLiteral("Manrope")))
{
    std::tie(light_, darkScheme_) = schemesForAccent(std::nullopt);
    // No blend at start-up: shown_ takes the scheme for dark_ directly.
    shown_ = dark_ ? darkScheme_ : light_;
    blend_.setDuration(kBlendMs);
    blend_.setStartValue(0.0);
    blend_.setEndValue(1.0);
    connect(&blend_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // Each step rebuilds shown_ from the two fixed ends. A blend stopped midway therefore
        // leaves a mixed scheme in shown_, and the next blendTo starts from that mix.
        shown_ = color::ColorScheme::lerp(blendFrom_, blendTarget_, value.toDouble());
        emit colorsChanged();
    });
    connect(&blend_, &QVariantAnimation::finished, this, [this] {
        // Ends on the exact target scheme rather than on the last interpolated step.
        shown_ = blendTarget_;
        emit colorsChanged();
    });
    // Only a QGuiApplication has this signal; without one, filledIconFamilyChanged is never
    // emitted.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::fontDatabaseChanged, this, &Theme::filledIconFamilyChanged);
}

Theme& Theme::instance()
{
    // Allocated on the heap and never deleted, so it is not destroyed when an engine or static
    // teardown runs.
    static Theme* theme = new Theme; // lives as long as the process, past every engine
    return *theme;
}

Theme* Theme::create(QQmlEngine*, QJSEngine*)
{
    Theme* theme = &instance();
    // CppOwnership keeps the JS engine from deleting the shared instance when it collects garbage.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

void Theme::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    emit darkChanged();
    // dark_ is set and darkChanged emitted before the colours start to move.
    blendTo(dark_ ? darkScheme_ : light_);
}

void Theme::setSchemes(color::ColorScheme light, color::ColorScheme dark)
{
    light_ = std::move(light);
    darkScheme_ = std::move(dark);
    // Blends even when dark_ did not change; if the new scheme for the current mode equals what is
    // shown, blendTo does nothing.
    blendTo(dark_ ? darkScheme_ : light_);
}

void Theme::blendTo(const color::ColorScheme& target)
{
    // Stopping first means a new target starts from the colours shown right now, not from the
    // start of the previous blend.
    if (blend_.state() != QAbstractAnimation::Stopped)
        blend_.stop();
    // Nothing starts and colorsChanged is not emitted when the target is already shown.
    if (target == shown_)
        return;
    blendFrom_ = shown_;
    blendTarget_ = target;
    blend_.start();
}

QString Theme::fontFamily() const { return type_.bodyMedium.family; }

QString Theme::iconFamily() const { return QStringLiteral("Material Symbols Outlined"); }

QString Theme::filledIconFamily() const
{
    // Looked up on every read, so a font loaded later takes effect once fontDatabaseChanged
    // re-emits the signal.
    return QFontDatabase::hasFamily(filledIconFont()) ? filledIconFont() : iconFamily();
}

int Theme::animationDuration() const { return kBlendMs; }

QColor Theme::readableOn(const QColor& color, const QColor& background) const
{
    // 4.5:1 with a little to spare for the tint of what the text is drawn on.
    constexpr double kTextContrast = 4.7;
    // rgb() drops the alpha of both colours, so the result is opaque and the background is treated
    // as opaque.
    return QColor(color::withContrast(color.rgb(), background.rgb(), kTextContrast));
}

TextStyle Theme::withWeight(const TextStyle& style, int weight) const
{
    TextStyle heavier = style;
    heavier.weight = weight;
    return heavier;
}

} // namespace material

#include "moc_theme.cpp"
