/*
 * Builds the actions feature's snack bars: a plain one that sets only its text, and an error one
 * that adds the theme's error colours.
 */
#include "features/reminders/action_snack_bars.h"

#include "material/theme/theme.h"

namespace reminders {

material::SnackBar plainSnackBar(const QString& text)
{
    material::SnackBar snackBar;
    snackBar.text = text;
    return snackBar;
}

material::SnackBar errorSnackBar(const QString& text)
{
    material::SnackBar snackBar = plainSnackBar(text);
    snackBar.backgroundColor = material::Theme::instance().error();
    snackBar.textColor = material::Theme::instance().onError();
    return snackBar;
}

} // namespace reminders
