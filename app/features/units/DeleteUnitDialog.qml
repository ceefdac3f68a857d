import QtQuick
import Draviks.Material
import Draviks.Widgets

// Asks before a unit is deleted: a dialog (radius 24) on the raised surface of dialogs, so that
// it stands out from the dimmed page, that closes with "delete" when confirmed.
Item {
    id: dialog
    objectName: "deleteUnitDialog"

    property var modal: null
    property string message: ""

    implicitWidth: 400
    implicitHeight: column.implicitHeight + 48

    function close(result) {
        if (modal)
            modal.close(result)
    }

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: Theme.surfaceContainerHigh
    }

    Column {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16

        StyledText {
            width: parent.width
            text: "Delete Unit?"
            textStyle: Theme.headlineSmall
            color: Theme.onSurface
        }
        StyledText {
            objectName: "deleteUnitDialog.text"
            width: parent.width
            text: dialog.message
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
        DialogButtonGroup {
            width: parent.width
            primary: FilledButton {
                objectName: "deleteUnitDialog.delete"
                text: "Delete"
                containerColor: Theme.error
                contentColor: Theme.onError
                onClicked: dialog.close("delete")
            }
            secondary: TextButton {
                objectName: "deleteUnitDialog.cancel"
                text: "Cancel"
                onClicked: dialog.close()
            }
        }
    }
}
