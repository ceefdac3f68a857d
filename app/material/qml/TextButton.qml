import QtQuick
import Draviks.Material

// The low-emphasis button: label only.
ButtonBase {
    contentColor: Theme.primary
    leftPadding: hasIcon ? 12 : 12
    rightPadding: hasIcon ? 16 : 12
}
