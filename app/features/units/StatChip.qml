import QtQuick
import Draviks.Material

// A small count on a unit's card: an icon and a text, placed by the chip itself rather than
// by a row: a long list holds two on each card.
Rectangle {
    id: chip

    property string iconName: ""
    property alias text: label.text

    implicitWidth: label.x + label.implicitWidth + 10
    implicitHeight: 28
    radius: 8
    color: Theme.surfaceContainerHighest

    Icon {
        id: icon
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        name: chip.iconName
        size: 16
        color: Theme.onSurfaceVariant
    }
    StyledText {
        id: label
        objectName: chip.objectName !== "" ? chip.objectName + ".text" : ""
        x: icon.x + icon.width + 6
        anchors.verticalCenter: parent.verticalCenter
        textStyle: Theme.labelMedium
        color: Theme.onSurfaceVariant
    }
}
