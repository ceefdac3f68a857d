/*
 * Builds the SnackBar values that screens show. Each colour builder fills text, duration and a
 * colour pair through tinted. rounded and withLeadingIcon take a snack bar by value and return a
 * changed copy, so they can be chained on any builder's result.
 */
#include "material/navigation/snack_bars.h"

#include "material/color/color_math.h"
#include "material/theme/theme.h"

namespace material {

namespace {

// Action, corner radius and icon stay at the struct's defaults.
SnackBar tinted(const QString& text, int durationMs, const QColor& background, const QColor& foreground)
{
    SnackBar snackBar;
    snackBar.text = text;
    snackBar.durationMs = durationMs;
    snackBar.backgroundColor = background;
    snackBar.textColor = foreground;
    return snackBar;
}

} // namespace

// Default-constructed QColors are invalid, which the SnackBar colour fields take to mean the
// inverse-surface pair.
SnackBar plainSnackBar(const QString& text, int durationMs) { return tinted(text, durationMs, {}, {}); }

SnackBar errorSnackBar(const QString& text, int durationMs)
{
    // The theme's colours are copied when the snack bar is built, so a later scheme blend does not
    // recolour a snack bar that was already made.
    return tinted(text, durationMs, Theme::instance().error(), Theme::instance().onError());
}

SnackBar errorContainerSnackBar(const QString& text, int durationMs)
{
    return tinted(text, durationMs, Theme::instance().errorContainer(), Theme::instance().onErrorContainer());
}

SnackBar primaryContainerSnackBar(const QString& text, int durationMs)
{
    return tinted(text, durationMs, Theme::instance().primaryContainer(), Theme::instance().onPrimaryContainer());
}

SnackBar coloredSnackBar(const QString& text, const QColor& background, int durationMs)
{
    // rgb() drops the alpha, so the contrast is judged as if the background were opaque.
    const QRgb fill = background.rgb();
    // Compared with >=, so on a tie the text is white.
    const bool whiteReads =
        color::contrastRatio(fill, QColor(Qt::white).rgb()) >= color::contrastRatio(fill, kDarkText.rgb());
    return tinted(text, durationMs, background, whiteReads ? QColor(Qt::white) : kDarkText);
}

SnackBar rounded(SnackBar snackBar)
{
    snackBar.cornerRadius = 12;
    return snackBar;
}

SnackBar withLeadingIcon(SnackBar snackBar, const QString& icon)
{
    snackBar.leadingIcon = icon;
    return snackBar;
}

} // namespace material

// snack_bar.h has no source of its own.
#include "moc_snack_bar.cpp"
