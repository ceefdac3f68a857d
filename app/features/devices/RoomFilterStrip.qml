import QtQuick
import Draviks.Material

// The room filter chips: "All", then one chip per room, made only as they scroll into view.
// The strip is one Tab stop, on the chosen chip ("All" when no listed room is chosen).
Item {
    id: strip

    property bool allSelected: true
    // The chosen room's row in `rooms`; -1 for "All" or a room no longer listed.
    property int chosenRow: -1
    // The rooms' chips, a RoomChipsModel.
    property var rooms: null
    signal allChosen()
    signal roomChosen(string roomId)

    implicitHeight: 56

    // While the chosen room's chip is scrolled away, and so not made, Tab still stops at it.
    ListTabStop {
        list: chips
        row: strip.chosenRow
    }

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
            ChoiceChip {
                id: allChip
                objectName: "devices.chip.all"
                anchors.verticalCenter: parent.verticalCenter
                text: "All"
                checked: strip.allSelected
                showCheckmark: true
                grouped: true
                tabStop: strip.chosenRow < 0 // chosen, or no listed room is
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
            ChoiceChip {
                id: chip
                objectName: "devices.chip." + slot.roomId
                anchors.verticalCenter: parent.verticalCenter
                text: slot.name
                iconName: "home"
                checked: slot.selected
                showCheckmark: true
                grouped: true
                tabStop: checked
                choosesOnArrow: true
                onClicked: strip.roomChosen(slot.roomId)
            }
        }
    }
}
