#include "material/navigation/snack_bars.h"

#include "material/theme/theme.h"

namespace material {

namespace {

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

SnackBar plainSnackBar(const QString& text, int durationMs) { return tinted(text, durationMs, {}, {}); }

SnackBar errorSnackBar(const QString& text, int durationMs)
{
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
    return tinted(text, durationMs, background, Qt::white);
}

} // namespace material
