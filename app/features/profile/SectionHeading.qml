import QtQuick
import Draviks.Material

// The heading above a card of the profile tab (title large, bold).
StyledText {
    leftPadding: 20
    topPadding: 16
    bottomPadding: 4
    textStyle: Theme.titleLarge
    weight: 700
    color: Theme.onSurface
}
