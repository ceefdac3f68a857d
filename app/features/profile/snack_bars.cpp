/*
 * Builds the profile screens' snack bars: one in the theme's error and on-error colours, looked up
 * from the theme on each call, and one on a background the caller picks, with white text.
 */
#include "features/profile/snack_bars.h"

#include "material/theme/theme.h"

namespace profile {

material::SnackBar errorSnackBar(const QString& text)
{
    material::SnackBar snackBar;
    snackBar.text = text;
    snackBar.backgroundColor = material::Theme::instance().error();
    snackBar.textColor = material::Theme::instance().onError();
    return snackBar;
}

material::SnackBar coloredSnackBar(const QString& text, const QColor& background)
{
    material::SnackBar snackBar;
    snackBar.text = text;
    snackBar.backgroundColor = background;
    snackBar.textColor = Qt::white;
    return snackBar;
}

} // namespace profile
