import QtQuick
import Draviks.Material
import Draviks.Widgets

// "Create New Room": a name and a room type; "Create" hands them to the dashboard, which
// closes the dialog once the room exists. Each opening starts empty, with the first type.
AlertDialog {
    id: dialog
    objectName: "createRoomDialog"

    property var dashboard: null
    property string roomType: dashboard ? dashboard.defaultRoomType : ""

    title: "Create New Room"
    implicitWidth: 420

    Column {
        width: dialog.width - 48
        spacing: 16

        TextField {
            id: nameField
            objectName: "createRoomDialog.name"
            width: parent.width
            label: "Room Name"
            hint: "e.g., Master Bedroom"
            onAccepted: create.clicked()
        }
        DropdownField {
            objectName: "createRoomDialog.type"
            width: parent.width
            label: "Room Type"
            model: dialog.dashboard ? dialog.dashboard.roomTypeChoices : []
            currentValue: dialog.roomType
            onActivated: (value) => { dialog.roomType = value }
        }
    }

    actions: DialogButtonGroup {
        primary: FilledButton {
            id: create
            objectName: "createRoomDialog.create"
            text: "Create"
            enabled: dialog.dashboard !== null && !dialog.dashboard.creatingRoom
            onClicked: dialog.dashboard.createRoom(nameField.text, dialog.roomType, dialog.modal)
        }
        secondary: TextButton {
            objectName: "createRoomDialog.cancel"
            text: "Cancel"
            onClicked: dialog.close()
        }
    }
}
