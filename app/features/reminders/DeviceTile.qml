import QtQuick
import QtQuick.Layouts
import Draviks.Material

// One device of the add-action page's list: highlighted while selected, with the chosen
// gangs' chip and a green dot.
Pressable {
    id: tile
    property var device: ({})
    Accessible.name: device.name !== undefined ? device.name : ""
    Accessible.description: device.gangText !== undefined ? device.gangText : ""

    implicitHeight: 56
    radius: 12
    color: device.selected ? Theme.primaryContainer : Theme.surfaceContainerLow
    borderWidth: device.selected ? 1.5 : 0
    borderColor: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.6)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12
        Icon {
            name: tile.device.icon
            color: tile.device.selected ? Theme.onPrimaryContainer : Theme.primary
        }
        StyledText {
            Layout.fillWidth: true
            text: tile.device.name
            Accessible.ignored: true
            textStyle: Theme.bodyLarge
            weight: tile.device.selected ? 600 : 400
            color: tile.device.selected ? Theme.onPrimaryContainer : Theme.onSurface
        }
        Rectangle {
            objectName: tile.objectName + ".gangs"
            visible: tile.device.gangText !== ""
            implicitWidth: gangLabel.implicitWidth + 16
            implicitHeight: 24
            radius: 12
            color: Theme.primary
            StyledText {
                id: gangLabel
                objectName: tile.objectName + ".gangsText"
                anchors.centerIn: parent
                text: tile.device.gangText
                Accessible.ignored: true
                textStyle: Theme.labelSmall
                weight: 600
                color: Theme.onPrimary
            }
        }
        Rectangle {
            width: 8
            height: 8
            radius: 4
            color: "#4CAF50"
        }
    }
}
