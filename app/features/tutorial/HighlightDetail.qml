import QtQuick
import Draviks.Material

// The selected highlight's description in a rounded box; a new text fades and slides in
// over 250 ms (ease-out cubic).
Rectangle {
    id: detail
    objectName: "tutorial.highlightDetail"

    property string text: ""

    implicitHeight: label.implicitHeight + 32
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.12)

    StyledText {
        id: label
        objectName: "tutorial.highlightDetail.text"
        x: 16
        y: 16
        width: parent.width - 32
        text: detail.text
        textStyle: Theme.bodyMedium
        color: Qt.rgba(1, 1, 1, 0.9)
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    onTextChanged: change.restart()
    ParallelAnimation {
        id: change
        NumberAnimation { target: label; property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
        NumberAnimation { target: label; property: "y"; from: 24; to: 16; duration: 250; easing.type: Easing.OutCubic }
    }
}
