import QtQuick
import Draviks.Material

Rectangle {
    color: Theme.surface
    Component.onCompleted: Messenger.openDialog("qrc:/Draviks/Material/TimePickerDialog.qml", { initialTime: "14:35" })
}
