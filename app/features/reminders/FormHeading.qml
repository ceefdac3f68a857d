import QtQuick
import Draviks.Material

// A section heading of the creating pages.
StyledText {
    topPadding: 8
    textStyle: Theme.titleMedium
    weight: 700
    color: Theme.onSurface
}
