import QtQuick
import Draviks.Material

// One device a soft-registration scan found: its name, its remote identifier and the way to
// register it.
Card {
    id: card
    property string deviceName: ""
    property string deviceId: ""
    signal registerClicked()

    contentPadding: 16

    Row {
        width: card.availableWidth
        height: Math.max(details.implicitHeight, button.implicitHeight)
        spacing: 16
        Avatar {
            anchors.verticalCenter: parent.verticalCenter
            iconName: "bluetooth"
        }
        Column {
            id: details
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 40 - button.width - 2 * parent.spacing
            spacing: 4
            StyledText {
                objectName: card.objectName !== "" ? card.objectName + ".name" : ""
                width: parent.width
                elide: Text.ElideRight
                text: card.deviceName
                textStyle: Theme.titleMedium
                weight: 600
                color: Theme.onSurface
            }
            StyledText {
                objectName: card.objectName !== "" ? card.objectName + ".id" : ""
                width: parent.width
                elide: Text.ElideRight
                text: "ID: " + card.deviceId
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
        }
        FilledButton {
            id: button
            objectName: card.objectName !== "" ? card.objectName + ".register" : ""
            anchors.verticalCenter: parent.verticalCenter
            text: "Register"
            onClicked: card.registerClicked()
        }
    }
}
