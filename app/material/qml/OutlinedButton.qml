import QtQuick
import Draviks.Material

// The medium-emphasis button: a 1.5-px outline.
ButtonBase {
    contentColor: Theme.primary
    borderColor: Theme.outline
    borderWidth: 1.5
}
