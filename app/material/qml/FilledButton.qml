import QtQuick
import Draviks.Material

// The high-emphasis button: primary fill, resting elevation 1.
ButtonBase {
    containerColor: Theme.primary
    contentColor: Theme.onPrimary
    restingElevation: 1
    labelWeight: 700
}
