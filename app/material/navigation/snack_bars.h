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
// A fixed background, such as the confirmations' green, with the more legible of white and
// near-black text (at least the 4.5:1 contrast of WCAG AA on the colours used here).
SnackBar coloredSnackBar(const QString& text, const QColor& background, int durationMs = 4000);
// The same snack bar with rounded corners (radius 12), where a screen asks for them.
SnackBar rounded(SnackBar snackBar);
// The same snack bar with a symbol in front of its text.
SnackBar withLeadingIcon(SnackBar snackBar, const QString& icon);

inline const QColor kSuccessGreen{0x4C, 0xAF, 0x50};
inline const QColor kFailureRed{0xF4, 0x43, 0x36};
inline const QColor kDarkText{0x1B, 0x1B, 0x1B};

} // namespace material
