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
    // [{id, name, address, symbol, selected}]
    property var units: []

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
            required property var modelData
            objectName: "unitSelectorSheet.unit." + modelData.id
            width: list.width
            title: modelData.name
            subtitle: modelData.address
            leadingIcon: modelData.symbol
            leadingIconColor: Theme.primary
            selected: modelData.selected
            trailing: modelData.selected ? checkMark : null
            onClicked: if (sheet.modal) sheet.modal.close(modelData.id)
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
