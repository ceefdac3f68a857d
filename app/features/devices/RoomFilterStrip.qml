import QtQuick
import Draviks.Material

// The room filter chips: "All", then one chip per room, made only as they scroll into view.
Item {
    id: strip

    property bool allSelected: true
    // The rooms' chips, a RoomChipsModel.
    property var rooms: null
    signal allChosen()
    signal roomChosen(string roomId)

    implicitHeight: 56

    ModelList {
        id: chips
        objectName: "devices.chips"
        ScrollBar.horizontal: ScrollBar {}
        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: 16
        rightMargin: 16
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: strip.rooms

        header: Item {
            width: allChip.width + chips.spacing
            height: chips.height
            FilterChip {
                id: allChip
                objectName: "devices.chip.all"
                anchors.verticalCenter: parent.verticalCenter
                text: "All"
                checked: strip.allSelected
                checkable: false
                grouped: true
                tabStop: checked
                choosesOnArrow: true
                onClicked: strip.allChosen()
            }
        }

        delegate: Item {
            id: slot
            required property string roomId
            required property string name
            required property bool selected
            width: chip.width
            height: chips.height
            FilterChip {
                id: chip
                objectName: "devices.chip." + slot.roomId
                anchors.verticalCenter: parent.verticalCenter
                text: slot.name
                iconName: "home"
                checked: slot.selected
                checkable: false
                grouped: true
                tabStop: checked
                choosesOnArrow: true
                onClicked: strip.roomChosen(slot.roomId)
            }
        }
    }
}
