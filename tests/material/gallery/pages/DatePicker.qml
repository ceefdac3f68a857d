import QtQuick
import Draviks.Material

Rectangle {
    color: Theme.surface
    Component.onCompleted: Messenger.openDialog("qrc:/Draviks/Material/DatePickerDialog.qml",
                                                { initialDate: "2025-08-17", firstDate: "2025-08-05", lastDate: "2027-08-05" })
}
