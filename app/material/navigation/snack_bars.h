#pragma once

#include "material/navigation/snack_bar.h"

#include <QColor>
#include <QString>

namespace material {

// The snack bars the screens show, by their colours.
SnackBar plainSnackBar(const QString& text, int durationMs = 4000);
SnackBar errorSnackBar(const QString& text, int durationMs = 4000);
SnackBar errorContainerSnackBar(const QString& text, int durationMs = 4000);
SnackBar primaryContainerSnackBar(const QString& text, int durationMs = 4000);
// White text on a fixed background, such as the confirmations' green.
SnackBar coloredSnackBar(const QString& text, const QColor& background, int durationMs = 4000);

inline const QColor kSuccessGreen{0x4C, 0xAF, 0x50};
inline const QColor kFailureRed{0xF4, 0x43, 0x36};

} // namespace material
