import QtQuick
import QtQuick.Layouts
import Draviks.Material

// An error-tinted note with an information symbol, where a list has nothing to offer.
Rectangle {
    id: box
    property string text: ""

    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.10)
    border.width: 1
    border.color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.30)

    RowLayout {
        id: row
        x: 12
        y: 12
        width: box.width - 24
        spacing: 12
        Icon {
            name: "info"
            color: Theme.error
        }
        StyledText {
            objectName: box.objectName + ".text"
            Layout.fillWidth: true
            text: box.text
            textStyle: Theme.bodyMedium
            color: Theme.error
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
    }
}
