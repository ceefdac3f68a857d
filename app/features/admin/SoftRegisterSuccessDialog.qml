import QtQuick
import Draviks.Material
import Draviks.Widgets

// Confirms a soft registration; "OK" closes with true, which closes the page too.
AlertDialog {
    id: dialog
    objectName: "softRegisterSuccess"

    property string identifier: ""

    implicitWidth: 420
    title: "Success"
    text: "Device with ID: " + dialog.identifier + "\nhas been registered successfully."

    actions: DialogButtonGroup {
        primary: TextButton {
            objectName: "softRegisterSuccess.ok"
            text: "OK"
            onClicked: dialog.close(true)
        }
    }
}
