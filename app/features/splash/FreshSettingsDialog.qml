import QtQuick
import Draviks.Material
import Draviks.Widgets

// Says that the settings file is damaged and offers fresh settings; closes with "startFresh"
// when accepted, with nothing otherwise.
Item {
    id: dialog
    objectName: "freshSettingsDialog"

    property var modal: null

    implicitWidth: 420
    implicitHeight: column.implicitHeight + 48

    function close(result) {
        if (modal)
            modal.close(result)
    }

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: Theme.surface
    }

    Column {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16

        StyledText {
            width: parent.width
            text: "Your settings file is damaged"
            textStyle: Theme.headlineSmall
            color: Theme.onSurface
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
        StyledText {
            objectName: "freshSettingsDialog.text"
            width: parent.width
            text: "Draviks cannot read its settings file, so it does not know your server or your other settings. "
                  + "You can start with fresh settings: the damaged file is kept beside the new one, with the time in its name."
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
        DialogButtonGroup {
            width: parent.width
            primary: FilledButton {
                objectName: "freshSettingsDialog.startFresh"
                text: "Start with fresh settings"
                onClicked: dialog.close("startFresh")
            }
            secondary: TextButton {
                objectName: "freshSettingsDialog.notNow"
                text: "Not now"
                onClicked: dialog.close()
            }
        }
    }
}
