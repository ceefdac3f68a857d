import QtQuick
import Draviks.Material

// A small count on a unit's card: an icon and a text.
Rectangle {
    id: chip

    property string iconName: ""
    property alias text: label.text

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 28
    radius: 8
    color: Theme.surfaceContainerHighest

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: chip.iconName
            size: 16
            color: Theme.onSurfaceVariant
        }
        StyledText {
            id: label
            objectName: chip.objectName !== "" ? chip.objectName + ".text" : ""
            anchors.verticalCenter: parent.verticalCenter
            textStyle: Theme.labelMedium
            color: Theme.onSurfaceVariant
        }
    }
}
