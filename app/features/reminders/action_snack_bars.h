#pragma once

#include "material/navigation/snack_bar.h"

#include <QString>

namespace reminders {

// A message in the snack bar's own colours.
material::SnackBar plainSnackBar(const QString& text);
// A failure in the theme's error colour.
material::SnackBar errorSnackBar(const QString& text);

} // namespace reminders
