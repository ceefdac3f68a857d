/*
 * Builds plain snack bars whose background and text colours come from the theme's matching colour
 * pairs. The theme is read from Theme::instance at each call, so the colours in use when the bar
 * is made are the ones it gets.
 */
#include "features/units/unit_snack_bars.h"

#include "material/theme/theme.h"

namespace units {

namespace {

// Sets only the text and the two colours; every other SnackBar field keeps its default.
material::SnackBar tinted(const QString& text, const QColor& background, const QColor& foreground)
{
    material::SnackBar snackBar;
    snackBar.text = text;
    snackBar.backgroundColor = background;
    snackBar.textColor = foreground;
    return snackBar;
}

} // namespace

material::SnackBar successSnackBar(const QString& text)
{
    const material::Theme& theme = material::Theme::instance();
    return tinted(text, theme.primaryContainer(), theme.onPrimaryContainer());
}

material::SnackBar errorSnackBar(const QString& text)
{
    const material::Theme& theme = material::Theme::instance();
    return tinted(text, theme.error(), theme.onError());
}

material::SnackBar errorContainerSnackBar(const QString& text)
{
    const material::Theme& theme = material::Theme::instance();
    return tinted(text, theme.errorContainer(), theme.onErrorContainer());
}

} // namespace units
