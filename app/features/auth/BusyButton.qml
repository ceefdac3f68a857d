import QtQuick
import Draviks.Material

// The form's main button: a filled button that, while `busy`, is disabled and shows the
// small loading indicator in place of its label.
FilledButton {
    id: button

    property bool busy: false

    enabled: !busy
    implicitHeight: 56

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: 24

        StyledText {
            id: label
            anchors.centerIn: parent
            visible: !button.busy
            text: button.text
            textStyle: Theme.labelLarge
            weight: button.labelWeight
            color: button.shownContentColor
        }
        LoadingIndicator {
            objectName: button.objectName !== "" ? button.objectName + ".busy" : ""
            anchors.centerIn: parent
            visible: button.busy
            width: 28
            height: 28
            color: button.shownContentColor
        }
    }
}
