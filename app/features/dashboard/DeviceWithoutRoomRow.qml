import QtQuick
import Draviks.Material

// One device that is in no loaded room, marked "No Room"; the first carries the section's
// title. The rows have no action.
Column {
    id: section

    // {deviceId, name, deviceType, firstWithoutRoom}
    property var device: ({})
    readonly property color warning: "#FF9800"

    topPadding: device.firstWithoutRoom ? 16 : 8
    spacing: 8

    Column {
        objectName: "dashboard.devicesWithoutRooms"
        visible: section.device.firstWithoutRoom === true
        width: parent.width
        spacing: 8
        Row {
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "warning"
                color: section.warning
            }
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Devices Without Rooms"
                textStyle: Theme.titleLarge
                weight: 600
                color: Theme.onSurface
            }
        }
        StyledText {
            width: parent.width
            text: "Some devices are not assigned to rooms or have invalid room assignments."
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
    }
    Rectangle {
        objectName: "dashboard.deviceWithoutRoom." + section.device.deviceId
        width: section.width
        height: 64
        radius: 16
        color: Theme.surfaceContainerHigh
        border.width: 1
        border.color: Qt.rgba(section.warning.r, section.warning.g, section.warning.b, 0.3)

        Icon {
            id: deviceSymbol
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            name: "devices"
            color: section.warning
        }
        Column {
            anchors.left: deviceSymbol.right
            anchors.leftMargin: 12
            anchors.right: noRoom.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            StyledText {
                width: parent.width
                text: section.device.name
                textStyle: Theme.titleSmall
                weight: 600
                color: Theme.onSurface
            }
            StyledText {
                width: parent.width
                text: section.device.deviceType
                textStyle: Theme.bodySmall
                color: Theme.onSurfaceVariant
            }
        }
        Rectangle {
            id: noRoom
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: noRoomText.implicitWidth + 16
            height: 24
            radius: 12
            color: Qt.rgba(section.warning.r, section.warning.g, section.warning.b, 0.15)
            StyledText {
                id: noRoomText
                anchors.centerIn: parent
                text: "No Room"
                textStyle: Theme.labelSmall
                weight: 600
                color: section.warning
            }
        }
    }
}
