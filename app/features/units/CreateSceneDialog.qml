import QtQuick
import Draviks.Material
import Draviks.Widgets

// Scene creation is not there yet; the dialog says so.
AlertDialog {
    id: dialog
    objectName: "createSceneDialog"

    title: "Create New Scene"
    text: "Scene creation feature coming soon!"

    actions: DialogButtonGroup {
        primary: TextButton {
            objectName: "createSceneDialog.ok"
            text: "OK"
            onClicked: dialog.close()
        }
    }
}
