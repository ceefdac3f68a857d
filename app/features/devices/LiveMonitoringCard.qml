import QtQuick
import Draviks.Material

// The gangs running now and how long they have been on.
Card {
    id: live

    property var sessions: []
    signal refresh()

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
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Icon {
                    name: "bolt"
                    color: live.sessions.length > 0 ? Theme.primary : Theme.onSurfaceVariant
                }
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Live monitoring"
                    textStyle: Theme.titleMedium
                    color: Theme.onSurface
                }
            }
            TextButton {
                objectName: "consumption.liveRefresh"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Refresh"
                onClicked: live.refresh()
            }
        }

        StyledText {
            objectName: "consumption.noSessions"
            visible: live.sessions.length === 0
            text: "No gangs are currently running."
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }

        Repeater {
            model: live.sessions
            Row {
                required property var modelData
                required property int index
                objectName: "consumption.session." + index
                width: column.width
                spacing: 12
                Rectangle {
                    width: 40
                    height: 40
                    radius: 20
                    color: Theme.primaryContainer
                    Icon {
                        anchors.centerIn: parent
                        name: "timer"
                        color: Theme.onPrimaryContainer
                    }
                }
                Column {
                    StyledText {
                        text: modelData.title
                        textStyle: Theme.titleSmall
                        color: Theme.onSurface
                    }
                    StyledText {
                        objectName: "consumption.session." + index + ".activeFor"
                        text: modelData.activeFor
                        textStyle: Theme.bodySmall
                        color: Theme.onSurfaceVariant
                    }
                    StyledText {
                        objectName: "consumption.session." + index + ".turnedOnAt"
                        text: modelData.turnedOnAt
                        textStyle: Theme.bodySmall
                        color: Theme.onSurfaceVariant
                    }
                }
            }
        }
    }
}
