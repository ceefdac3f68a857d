import QtQuick
import Draviks.Material

// One gang of a switch on the edit page: its name and the load it drives.
Card {
    id: gangCard

    property var gang: ({})
    signal pickLoadKind()
    signal nameEdited(string name)

    color: Theme.surfaceContainerLow
    contentPadding: 16
    leftInset: 0
    rightInset: 0

    Column {
        id: column
        width: parent.width
        spacing: 12

        Item {
            width: parent.width
            height: 40
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                text: gangCard.gang.title
                textStyle: Theme.titleSmall
                color: Theme.onSurface
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: badge.implicitWidth + 16
                    height: 22
                    radius: 11
                    color: gangCard.gang.on ? Theme.primary : Theme.surfaceContainerHighest
                    StyledText {
                        id: badge
                        anchors.centerIn: parent
                        text: gangCard.gang.on ? "On" : "Off"
                        textStyle: Theme.labelSmall
                        color: gangCard.gang.on ? Theme.onPrimary : Theme.onSurfaceVariant
                    }
                }
                IconButton {
                    objectName: gangCard.objectName + ".pick"
                    Accessible.name: "Load type"
                    enabled: !gangCard.gang.fanEndpoint
                    iconName: gangCard.gang.fanEndpoint ? "lock" : ""
                    iconCodePoint: gangCard.gang.fanEndpoint ? 0 : 0xE326
                    onClicked: gangCard.pickLoadKind()
                }
            }
        }

        TextField {
            objectName: gangCard.objectName + ".name"
            width: parent.width
            hint: "Enter gang name"
            text: gangCard.gang.name
            onTextChanged: gangCard.nameEdited(text)
        }

        Row {
            spacing: 8
            Icon {
                codePoint: gangCard.gang.kindChosen ? gangCard.gang.kindGlyph : 0
                name: gangCard.gang.kindChosen ? "" : "help"
                color: Theme.primary
            }
            StyledText {
                objectName: gangCard.objectName + ".kind"
                anchors.verticalCenter: parent.verticalCenter
                text: gangCard.gang.kindChosen ? gangCard.gang.kindLabel : "Select device type"
                textStyle: Theme.bodyMedium
                color: Theme.onSurface
            }
            Icon {
                visible: gangCard.gang.fanEndpoint
                name: "lock"
                size: 16
                color: Theme.onSurfaceVariant
            }
        }
    }
}
