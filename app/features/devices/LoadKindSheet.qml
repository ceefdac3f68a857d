import QtQuick
import Draviks.Material

// The kinds of load a gang supports; closes with the chosen one's value.
Item {
    id: sheet
    objectName: "loadKindSheet"

    property var modal: null
    property var options: []

    width: parent ? parent.width : 400
    implicitHeight: column.implicitHeight + 24

    Column {
        id: column
        width: parent.width
        StyledText {
            x: 24
            bottomPadding: 8
            text: "Select Device Type"
            textStyle: Theme.titleLarge
            color: Theme.onSurface
        }
        Repeater {
            model: sheet.options
            ListTile {
                required property var modelData
                required property int index
                objectName: "loadKindSheet.option." + modelData.value
                width: column.width
                title: modelData.label
                selected: modelData.selected
                leading: Component {
                    Icon {
                        codePoint: modelData.glyph
                        color: Theme.primary
                    }
                }
                trailing: Component {
                    Icon {
                        visible: modelData.selected
                        name: "check"
                        color: Theme.primary
                    }
                }
                onClicked: if (sheet.modal) sheet.modal.close(modelData.value)
            }
        }
    }
}
