import QtQuick
import Draviks.Material

// The off-delays of an on-then-off action; a tap closes with its minutes.
AlertDialog {
    id: dialog
    objectName: "delayDialog"

    property var choices: []

    title: "Select Duration"
    implicitWidth: 320

    Column {
        width: dialog.width - 48
        Repeater {
            model: dialog.choices
            delegate: ListTile {
                required property var modelData
                objectName: "delayDialog.choice." + modelData.minutes
                width: parent.width
                title: modelData.label
                onClicked: dialog.close(modelData.minutes)
            }
        }
    }
}
