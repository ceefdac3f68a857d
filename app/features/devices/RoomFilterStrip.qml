import QtQuick
import Draviks.Material

// The room filter chips: "All", then one chip per room.
Item {
    id: strip

    property bool allSelected: true
    property var rooms: []
    signal allChosen()
    signal roomChosen(string roomId)

    implicitHeight: 56

    Flickable {
        ScrollBar.horizontal: ScrollBar {}
        anchors.fill: parent
        contentWidth: row.implicitWidth + 32
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: row
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            FilterChip {
                objectName: "devices.chip.all"
                text: "All"
                checked: strip.allSelected
                checkable: false
                onClicked: strip.allChosen()
            }

            Repeater {
                model: strip.rooms
                FilterChip {
                    required property var modelData
                    objectName: "devices.chip." + modelData.id
                    text: modelData.name
                    iconName: "home"
                    checked: modelData.selected
                    checkable: false
                    onClicked: strip.roomChosen(modelData.id)
                }
            }
        }
    }
}
