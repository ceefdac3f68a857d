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
    // The selected unit's row; -1 when none of them is.
    property int selectedRow: -1
    // The units are one Tab stop: the selected unit, the first without one.
    readonly property int stopRow: selectedRow >= 0 ? selectedRow : 0

    implicitHeight: unitList.contentHeight + 16
    height: parent ? Math.min(implicitHeight, parent.height) : implicitHeight

    // The sheet opens on the Tab stop, also when it is far down the list.
    ListTabStop {
        list: unitList
        row: sheet.stopRow
    }

    ModelList {
        id: unitList
        objectName: "unitSelectorSheet.list"
        ScrollBar.vertical: ScrollBar {}
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: sheet.units

        header: StyledText {
            x: 24
            width: unitList.width - 48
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
            width: unitList.width
            title: model.name
            subtitle: model.address
            leadingIcon: model.symbol
            leadingIconColor: Theme.primary
            selected: model.selected
            // The arrows move along the units and Space or Enter picks.
            grouped: true
            tabStop: index === sheet.stopRow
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
