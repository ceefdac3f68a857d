import QtQuick
import Draviks.Material

// "Select Unit": one row per unit with its type symbol, name and address, the selected one
// checked; a tap closes the sheet with the unit's id. Rows are made as they scroll into view.
Item {
    id: sheet
    // The sheet's name for a reader.
    readonly property string title: "Select Unit"
    objectName: "unitSelectorSheet"

    property var modal: null
    // The rows, a UnitChoicesModel: id, name, address, symbol, selected.
    property var units: null
    // Whether one of them is the selected unit.
    property bool anySelected: false

    implicitHeight: list.contentHeight + 16
    height: parent ? Math.min(implicitHeight, parent.height) : implicitHeight

    ModelList {
        id: list
        objectName: "unitSelectorSheet.list"
        ScrollBar.vertical: ScrollBar {}
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: sheet.units

        header: StyledText {
            x: 24
            width: list.width - 48
            height: 48
            text: sheet.title
            textStyle: Theme.titleLarge
            weight: 600
            color: Theme.onSurface
        }

        delegate: ListTile {
            required property var model
            required property int index
            objectName: "unitSelectorSheet.unit." + model.id
            width: list.width
            title: model.name
            subtitle: model.address
            leadingIcon: model.symbol
            leadingIconColor: Theme.primary
            selected: model.selected
            // One Tab stop, the selected unit (the first without one); the arrows move along
            // the units and Space or Enter picks.
            grouped: true
            tabStop: selected || (index === 0 && !sheet.anySelected)
            // A reader says which row is the selected unit; a press closes the sheet.
            checkable: true
            checked: model.selected
            trailing: model.selected ? checkMark : null
            onClicked: if (sheet.modal) sheet.modal.close(model.id)
        }
    }

    Component {
        id: checkMark
        Icon {
            name: "check_circle"
            color: Theme.primary
        }
    }
}
