import QtQuick
import Draviks.Material

// What a menu is drawn on: surface-container, corner radius 4, elevation 3.
Item {
    implicitWidth: 112
    Shadow {
        anchors.fill: parent
        radius: 4
        elevation: 3
    }
    Rectangle {
        anchors.fill: parent
        radius: 4
        color: Theme.surfaceContainer
    }
}
