import QtQuick
import Draviks.Material

// Three sample automation events.
Column {
    id: timeline
    objectName: "tutorial.automationTimeline"

    readonly property color accent: Theme.tertiary.valid ? Theme.tertiary : Theme.secondary

    spacing: 10

    Repeater {
        model: [
            { title: "07:00 \u2022 Sunrise blend", detail: "Warm foyer lights + HVAC boost" },
            { title: "12:00 \u2022 Housekeeping", detail: "Notify staff \u2022 Unlock service door" },
            { title: "22:00 \u2022 Quiet hours", detail: "Turn off common areas \u2022 Arm sensors" }
        ]
        delegate: Rectangle {
            required property var modelData
            width: timeline.width
            height: 72
            radius: 18
            color: Qt.rgba(1, 1, 1, 0.07)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)

            Rectangle {
                id: dot
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                radius: 20
                color: timeline.accent
                Icon {
                    anchors.centerIn: parent
                    name: "bolt"
                    filled: true
                    size: 22
                    color: Theme.onTertiary
                }
            }
            Column {
                anchors.left: dot.right
                anchors.leftMargin: 14
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                StyledText {
                    width: parent.width
                    text: modelData.title
                    textStyle: Theme.titleSmall
                    weight: 600
                    color: "white"
                }
                StyledText {
                    width: parent.width
                    text: modelData.detail
                    textStyle: Theme.bodySmall
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
            }
        }
    }
}
