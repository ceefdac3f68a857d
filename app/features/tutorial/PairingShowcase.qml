import QtQuick
import Draviks.Material

// Two sample pairing cards: one still connecting (its bar and brightness follow a 3 s
// animation, forward and back), one done.
Item {
    id: showcase
    objectName: "tutorial.pairingShowcase"

    property real pulse: 0
    readonly property color teal: "#4DB6AC"

    implicitHeight: 116

    SequentialAnimation on pulse {
        running: showcase.visible
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 3000; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 1; to: 0; duration: 3000; easing.type: Easing.InOutQuad }
    }

    Row {
        id: cards
        anchors.fill: parent
        spacing: 12

        Repeater {
            model: [
                { name: "Nimbrel Living Room", status: "Connecting...", done: false },
                { name: "Orvane Kitchen", status: "Success", done: true }
            ]
            delegate: Rectangle {
                required property var modelData
                width: (cards.width - cards.spacing) / 2
                height: cards.height
                radius: 20
                color: modelData.done ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(1, 1, 1, 0.05 + 0.09 * showcase.pulse)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.14)

                Column {
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 8
                    Icon {
                        name: "bluetooth"
                        size: 22
                        color: modelData.done ? showcase.teal : "white"
                    }
                    StyledText {
                        width: parent.width
                        text: modelData.name
                        textStyle: Theme.titleSmall
                        weight: 600
                        color: "white"
                    }
                    StyledText {
                        width: parent.width
                        text: modelData.status
                        textStyle: Theme.bodySmall
                        weight: modelData.done ? 700 : 400
                        color: modelData.done ? showcase.teal : Qt.rgba(1, 1, 1, 0.7)
                    }
                    LinearProgressIndicator {
                        width: parent.width
                        thickness: 3
                        cornerRadius: 1.5
                        indeterminate: false
                        value: modelData.done ? 1 : Math.max(0.2, showcase.pulse)
                        color: modelData.done ? showcase.teal : "white"
                        trackColor: Qt.rgba(1, 1, 1, 0.15)
                    }
                }
            }
        }
    }
}
