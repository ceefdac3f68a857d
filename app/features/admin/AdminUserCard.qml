import QtQuick
import Draviks.Material

// One user of the users tab: the name, the e-mail and how many devices the user owns.
Card {
    id: card
    property string name: ""
    property string email: ""
    property string devices: ""

    Row {
        width: card.availableWidth
        padding: 16
        spacing: 16
        Avatar {
            anchors.verticalCenter: parent.verticalCenter
            iconName: "person"
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 2 * parent.padding - 40 - parent.spacing
            spacing: 4
            StyledText {
                objectName: card.objectName !== "" ? card.objectName + ".name" : ""
                width: parent.width
                elide: Text.ElideRight
                text: card.name
                textStyle: Theme.titleMedium
                color: Theme.onSurface
            }
            StyledText {
                objectName: card.objectName !== "" ? card.objectName + ".email" : ""
                width: parent.width
                elide: Text.ElideRight
                text: card.email
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
            Row {
                spacing: 6
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "devices"
                    size: 16
                    color: Theme.onSurfaceVariant
                }
                StyledText {
                    objectName: card.objectName !== "" ? card.objectName + ".devices" : ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.devices
                    textStyle: Theme.bodySmall
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }
}
