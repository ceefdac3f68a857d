import QtQuick
import Draviks.Material
import Draviks.Widgets

Rectangle {
    color: Theme.surface
    StyledText { x: 24; y: 24; text: "Page under a dialog"; textStyle: Theme.headlineMedium }
    Component {
        id: dialog
        AlertDialog {
            title: "Create New Room"
            Column {
                width: 312
                spacing: 16
                TextField { width: parent.width; label: "Room Name"; hint: "e.g., Master Bedroom" }
                DropdownField { width: parent.width; label: "Room Type"; currentValue: "bedroom"; model: [{ value: "bedroom", label: "BEDROOM" }] }
            }
            actions: DialogButtonGroup {
                primary: FilledButton { text: "Create" }
                secondary: TextButton { text: "Cancel" }
            }
        }
    }
    Component.onCompleted: Messenger.openDialog(dialog, {})
}
