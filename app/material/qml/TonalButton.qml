import QtQuick
import Draviks.Material

// The filled tonal button: secondary-container fill.
ButtonBase {
    containerColor: Theme.secondaryContainer
    contentColor: Theme.onSecondaryContainer
    labelWeight: 700
}
