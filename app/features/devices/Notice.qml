import QtQuick
import Draviks.Material

// A small tinted line of advice with an icon.
Rectangle {
    id: notice

    property string iconName: ""
    property string text: ""
    property color tint: "#EF6C00"

    implicitHeight: row.implicitHeight + 16
    radius: 10
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.1)

    Row {
        id: row
        x: 10
        y: 8
        width: parent.width - 20
        spacing: 8
        Icon {
            name: notice.iconName
            size: 16
            color: notice.tint
        }
        StyledText {
            width: parent.width - 24
            wrapMode: Text.Wrap
            text: notice.text
            textStyle: Theme.bodySmall
            color: notice.tint
        }
    }
}
