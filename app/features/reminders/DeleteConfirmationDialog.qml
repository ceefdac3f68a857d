import QtQuick
import Draviks.Material
import Draviks.Widgets

// Asks before an action or automation is deleted; closes with true for "Delete", false for
// "Cancel" (dismissing it is no as well).
AlertDialog {
    id: dialog
    objectName: "deleteDialog"

    property string message: ""
    // The automation's "Delete" carries the error colours.
    property bool destructive: false

    text: message

    actions: DialogButtonGroup {
        primary: FilledButton {
            objectName: "deleteDialog.delete"
            text: "Delete"
            containerColor: dialog.destructive ? Theme.error : Theme.primary
            contentColor: dialog.destructive ? Theme.onError : Theme.onPrimary
            onClicked: dialog.close(true)
        }
        secondary: TextButton {
            objectName: "deleteDialog.cancel"
            text: "Cancel"
            onClicked: dialog.close(false)
        }
    }
}
