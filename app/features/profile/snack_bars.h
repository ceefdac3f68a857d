#pragma once

#include "material/navigation/snack_bar.h"

#include <QColor>
#include <QString>

namespace profile {

// A failure message in the theme's error colour.
material::SnackBar errorSnackBar(const QString& text);
// A message on a fixed background (the profile editor's green and red) in white.
material::SnackBar coloredSnackBar(const QString& text, const QColor& background);

inline const QColor kSuccessGreen{0x4C, 0xAF, 0x50};
inline const QColor kFailureRed{0xF4, 0x43, 0x36};

} // namespace profile
