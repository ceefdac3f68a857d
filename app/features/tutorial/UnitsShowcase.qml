import QtQuick
import Draviks.Material
import Draviks.Tutorial

// A horizontal strip of unit cards: the loaded units, or three sample properties.
ListView {
    id: strip
    objectName: "tutorial.unitsShowcase"
    ScrollBar.horizontal: ScrollBar {}

    implicitHeight: 132
    orientation: ListView.Horizontal
    spacing: 12
    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds
    model: showcase.cards

    UnitsShowcaseState { id: showcase }

    delegate: Rectangle {
        required property var modelData
        width: 208
        height: strip.height
        radius: 20
        color: Qt.rgba(1, 1, 1, 0.08)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.14)

        Column {
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 6
            Row {
                width: parent.width
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "location_on"
                    size: 20
                    color: "white"
                }
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 28
                    text: modelData.name
                    textStyle: Theme.titleSmall
                    weight: 600
                    color: "white"
                    maximumLineCount: 1
                }
            }
            StyledText {
                width: parent.width
                text: modelData.type
                textStyle: Theme.bodySmall
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            Item { width: 1; height: 6 }
            Row {
                spacing: 8
                UnitBadge { text: modelData.roomsLabel }
                UnitBadge { text: modelData.badge; emphasised: true }
            }
        }
    }
}
