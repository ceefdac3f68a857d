import QtQuick
import Draviks.Material
import Draviks.Widgets

// A legal text from the backend: its version line, then each section in bold with its
// text, scrolling in a 400-high area; "Close" closes it.
AlertDialog {
    id: dialog
    objectName: "legalDialog"

    property string versionLine: ""
    property var sections: []

    implicitWidth: 560

    Flickable {
        id: scroller
        ScrollBar.vertical: ScrollBar {}
        width: dialog.width - 48
        height: 400
        contentHeight: body.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: body
            width: scroller.width
            spacing: 4

            StyledText {
                objectName: "legalDialog.version"
                width: parent.width
                text: dialog.versionLine
                font.pixelSize: 12
                lineHeight: 18
                color: "grey"
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                bottomPadding: 12
            }
            Repeater {
                model: dialog.sections
                delegate: Column {
                    required property var modelData
                    width: body.width
                    spacing: 4
                    bottomPadding: 12
                    StyledText {
                        width: parent.width
                        text: modelData.section
                        textStyle: Theme.bodyMedium
                        weight: 700
                        color: Theme.onSurface
                        wrapMode: Text.Wrap
                        elide: Text.ElideNone
                    }
                    StyledText {
                        width: parent.width
                        text: modelData.text
                        textStyle: Theme.bodyMedium
                        color: Theme.onSurfaceVariant
                        wrapMode: Text.Wrap
                        elide: Text.ElideNone
                    }
                }
            }
        }
    }

    actions: DialogButtonGroup {
        primary: FilledButton {
            objectName: "legalDialog.close"
            text: "Close"
            onClicked: dialog.close()
        }
    }
}
