import QtQuick
import Draviks.Material

// The elevated button: a raised low surface with primary content, resting elevation 2.
ButtonBase {
    containerColor: Theme.surfaceContainerLow
    contentColor: Theme.primary
    restingElevation: 2
    labelWeight: 700
}
