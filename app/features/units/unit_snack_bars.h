#pragma once

#include "material/navigation/snack_bar.h"

#include <QString>

namespace units {

// A confirmation in the primary-container colours.
material::SnackBar successSnackBar(const QString& text);
// A failure in the error colours.
material::SnackBar errorSnackBar(const QString& text);
// A failure in the error-container colours.
material::SnackBar errorContainerSnackBar(const QString& text);

} // namespace units
