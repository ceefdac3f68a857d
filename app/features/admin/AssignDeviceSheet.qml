import QtQuick
import Draviks.Material
import Draviks.Admin

// Assigning one device: the electrician, optional notes and an optional expected
// installation date. "Assign device" closes the sheet with the choices.
Item {
    id: sheet
    objectName: "assignSheet"

    property var modal: null
    property string deviceName: ""
    // [{value: record id, label: name}]
    property var electricians: []

    implicitHeight: form.implicitHeight
    height: parent ? Math.min(implicitHeight, parent.height) : implicitHeight

    AssignDeviceSheetState {
        id: choices
        electricianId: sheet.electricians.length > 0 ? sheet.electricians[0].value : ""
    }

    Column {
        id: form
        x: 24
        width: parent.width - 48
        topPadding: 8
        bottomPadding: 24
        spacing: 16

        StyledText {
            objectName: "assignSheet.title"
            width: parent.width
            wrapMode: Text.Wrap
            text: "Assign \"" + sheet.deviceName + "\""
            textStyle: Theme.titleLarge
            weight: 600
            color: Theme.onSurface
        }
        DropdownField {
            objectName: "assignSheet.electrician"
            width: parent.width
            label: "Electrician"
            model: sheet.electricians
            currentValue: choices.electricianId
            onActivated: (value) => { choices.electricianId = value }
        }
        NotesField {
            objectName: "assignSheet.notes"
            width: parent.width
            label: "Assignment notes (optional)"
            onTextChanged: choices.notes = text
        }
        OutlinedButton {
            objectName: "assignSheet.date"
            iconName: "calendar_today"
            text: choices.dateLabel !== "" ? choices.dateLabel : "Expected installation date (optional)"
            onClicked: choices.pickDate()
        }
        FilledButton {
            objectName: "assignSheet.assign"
            width: parent.width
            text: "Assign device"
            onClicked: if (sheet.modal) sheet.modal.close(choices.choices())
        }
    }
}
