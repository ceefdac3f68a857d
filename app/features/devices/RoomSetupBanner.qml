import QtQuick
import Draviks.Material

// Tells that some devices name a room that is not listed; it has no action.
Rectangle {
    id: banner

    readonly property color amber: "#FFB300"

    implicitHeight: content.implicitHeight + 24
    radius: 16
    color: Qt.rgba(amber.r, amber.g, amber.b, 0.14)
    border.width: 1
    border.color: Qt.rgba(amber.r, amber.g, amber.b, 0.5)

    Row {
        id: content
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 12

        Rectangle {
            width: 40
            height: 40
            radius: 12
            color: Qt.rgba(banner.amber.r, banner.amber.g, banner.amber.b, 0.25)
            Icon {
                anchors.centerIn: parent
                name: "home"
                color: "#E65100"
            }
        }

        Column {
            width: parent.width - 40 - 24 - 24
            spacing: 2
            Row {
                spacing: 6
                StyledText {
                    text: "Room Setup Required"
                    textStyle: Theme.titleSmall
                    color: Theme.onSurface
                }
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "info"
                    size: 16
                    color: "#E65100"
                }
            }
            StyledText {
                width: parent.width
                wrapMode: Text.Wrap
                text: "Some devices need room assignments for better organization"
                textStyle: Theme.bodySmall
                color: Theme.onSurfaceVariant
            }
        }

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow_forward"
            size: 20
            color: Theme.onSurfaceVariant
        }
    }
}
