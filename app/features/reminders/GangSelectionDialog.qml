import QtQuick
import QtQuick.Layouts
import Draviks.Material
import Draviks.Reminders
import Draviks.Widgets

// Chooses the gangs of an Orvane device: "All Gangs" or any of its gangs in the order they
// are checked. "Done" closes with "done"; "Cancel" reports nothing.
AlertDialog {
    id: dialog
    objectName: "gangDialog"

    property GangSelection selection: null

    title: "Select Gangs"
    implicitWidth: 440

    Column {
        width: dialog.width - 48
        ListTile {
            objectName: "gangDialog.all"
            width: parent.width
            title: "All Gangs"
            subtitle: "Control all gangs together"
            leadingIcon: "devices"
            leadingIconColor: Theme.primary
            trailing: Component {
                Icon {
                    visible: dialog.selection && dialog.selection.allGangs
                    name: "check"
                    color: Theme.primary
                }
            }
            onClicked: dialog.selection.selectAllGangs()
        }
        Divider { width: parent.width }
        Repeater {
            model: dialog.selection ? dialog.selection.rows : []
            delegate: ListTile {
                id: row
                required property var modelData
                objectName: "gangDialog.gang." + modelData.index
                width: parent.width
                title: modelData.title
                subtitle: modelData.subtitle
                leadingIcon: modelData.icon
                trailing: Component {
                    CheckBox {
                        objectName: row.objectName + ".check"
                        checked: row.modelData.checked
                        onClicked: {
                            dialog.selection.setGangChecked(row.modelData.index, checked)
                            checked = Qt.binding(() => row.modelData.checked)
                        }
                    }
                }
                onClicked: dialog.selection.setGangChecked(modelData.index, !modelData.checked)
            }
        }
    }

    actions: DialogButtonGroup {
        primary: TextButton {
            objectName: "gangDialog.cancel"
            text: "Cancel"
            onClicked: dialog.close()
        }
        secondary: FilledButton {
            objectName: "gangDialog.done"
            text: "Done"
            onClicked: dialog.close("done")
        }
    }
}
