import QtQuick
import Draviks.Material
import Draviks.Tutorial

// Four sample toggle chips that flip on tap (on this slide only) and a comfort line.
Column {
    id: showcase
    objectName: "tutorial.roomControlShowcase"

    spacing: 16

    RoomControlShowcaseState { id: chips }

    Flow {
        width: parent.width
        spacing: 8
        Repeater {
            model: chips.chips
            delegate: Pressable {
                id: chip
                required property var modelData
                Accessible.role: Accessible.CheckBox
                Accessible.name: modelData.label
                Accessible.checkable: true
                Accessible.checked: modelData.on === true
                onTapped: chips.toggle(chip.index)
                Accessible.onToggleAction: chips.toggle(chip.index)
                required property int index
                objectName: "tutorial.roomChip." + index
                width: row.implicitWidth + 28
                height: 40
                radius: 20
                color: modelData.on ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.30) : Qt.rgba(1, 1, 1, 0.05)
                borderWidth: 1
                borderColor: modelData.on ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.8) : Qt.rgba(1, 1, 1, 0.2)
                Behavior on color { ColorAnimation { duration: 150 } }
                Row {
                    id: row
                    anchors.centerIn: parent
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: chip.modelData.on ? "toggle_on" : "toggle_off"
                        size: 20
                        color: chip.modelData.on ? "white" : Qt.rgba(1, 1, 1, 0.6)
                    }
                    StyledText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.modelData.label
                        Accessible.ignored: true
                        textStyle: Theme.labelMedium
                        weight: chip.modelData.on ? 700 : 500
                        color: chip.modelData.on ? "white" : Qt.rgba(1, 1, 1, 0.7)
                    }
                }
            }
        }
    }

    Row {
        spacing: 8
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "sensors"
            size: 20
            color: Qt.rgba(1, 1, 1, 0.8)
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Room is comfortable \u2022 AQI 42 \u2022 Humidity 48%"
            textStyle: Theme.bodyMedium
            color: Qt.rgba(1, 1, 1, 0.8)
        }
    }
}
