import QtQuick
import Draviks.Material

// One device of a devices tab: its line's symbol, name, owner and connection; in the
// Registered tab also the way to assign it to an electrician.
Card {
    id: card
    property var device: ({})
    property bool assignable: false
    property bool assigning: false
    property bool canAssign: false
    signal assign()

    readonly property color onlineColor: "#4CAF50"
    readonly property color offlineColor: "#9E9E9E"

    Column {
        width: card.availableWidth
        padding: 16
        spacing: 12
        Row {
            width: parent.width - 2 * parent.padding
            spacing: 16
            Avatar {
                anchors.verticalCenter: parent.verticalCenter
                iconName: card.device.icon
                color: card.device.connected ? Theme.primaryContainer : Theme.surfaceContainerHighest
                contentColor: card.device.connected ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
                border.width: card.device.connected ? 0 : 1
                border.color: Theme.outlineVariant
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 40 - parent.spacing
                spacing: 4
                StyledText {
                    objectName: card.objectName !== "" ? card.objectName + ".name" : ""
                    width: parent.width
                    elide: Text.ElideRight
                    text: card.device.name
                    textStyle: Theme.titleMedium
                    weight: 600
                    color: Theme.onSurface
                }
                StyledText {
                    objectName: card.objectName !== "" ? card.objectName + ".owner" : ""
                    width: parent.width
                    elide: Text.ElideRight
                    text: "User: " + card.device.owner
                    textStyle: Theme.bodyMedium
                    color: Theme.onSurfaceVariant
                }
                Row {
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: card.device.connected ? card.onlineColor : card.offlineColor
                    }
                    StyledText {
                        objectName: card.objectName !== "" ? card.objectName + ".connection" : ""
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.device.connected ? "Connected" : "Offline"
                        textStyle: Theme.bodySmall
                        color: card.device.connected ? card.onlineColor : card.offlineColor
                    }
                }
            }
        }
        // Only the Registered tab's cards assign, and only one device at a time is being
        // assigned: the button or the spinner is made where it shows.
        Loader {
            active: card.assignable
            width: parent.width - 2 * parent.padding
            height: active ? 40 : 0
            visible: active
            sourceComponent: card.assigning ? assigningSpinner : assignButton
        }
    }

    Component {
        id: assigningSpinner
        Item {
            CircularProgressIndicator {
                objectName: card.objectName !== "" ? card.objectName + ".assigning" : ""
                anchors.centerIn: parent
                diameter: 24
                strokeWidth: 3
            }
        }
    }

    Component {
        id: assignButton
        FilledButton {
            objectName: card.objectName !== "" ? card.objectName + ".assign" : ""
            iconName: "assignment_ind"
            text: "Assign to electrician"
            enabled: card.canAssign
            onClicked: card.assign()
        }
    }
}
