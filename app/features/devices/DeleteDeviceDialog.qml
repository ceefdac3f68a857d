import QtQuick
import Draviks.Material
import Draviks.Widgets

// Asks before a device is deleted; closes with true to delete.
AlertDialog {
    id: dialog
    objectName: "deleteDeviceDialog"

    property string deviceName: ""

    implicitWidth: 420

    Column {
        width: dialog.width - 48
        spacing: 16

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 32
            color: Theme.errorContainer
            Icon {
                anchors.centerIn: parent
                name: "delete"
                size: 32
                color: Theme.error
            }
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Delete Device?"
            textStyle: Theme.headlineSmall
            color: Theme.onSurface
        }
        StyledText {
            objectName: "deleteDeviceDialog.question"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Are you sure you want to delete \"" + dialog.deviceName + "\"?"
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
        Rectangle {
            width: parent.width
            height: warning.implicitHeight + 24
            radius: 12
            color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.08)
            border.width: 1
            border.color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.3)
            Row {
                id: warning
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8
                Icon {
                    name: "warning"
                    size: 20
                    color: Theme.error
                }
                StyledText {
                    width: parent.width - 28
                    wrapMode: Text.Wrap
                    text: "This action cannot be undone. The device will be removed from all rooms."
                    textStyle: Theme.bodySmall
                    color: Theme.error
                }
            }
        }
    }

    actions: DialogButtonGroup {
        primary: FilledButton {
            objectName: "deleteDeviceDialog.delete"
            text: "Delete"
            containerColor: Theme.error
            contentColor: Theme.onError
            onClicked: if (dialog.modal) dialog.modal.close(true)
        }
        secondary: TextButton {
            objectName: "deleteDeviceDialog.cancel"
            text: "Cancel"
            onClicked: if (dialog.modal) dialog.modal.close(false)
        }
    }
}
