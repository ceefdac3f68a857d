import QtQuick
import Draviks.Material

// The morphing loading indicator in primary at `size` by `size`, with the message under it.
Item {
    id: root
    property string message: ""
    property real size: 48

    implicitWidth: Math.max(size, label.implicitWidth)
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 24
        LoadingIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.size
            height: root.size
            color: Theme.primary
        }
        StyledText {
            id: label
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.message !== ""
            horizontalAlignment: Text.AlignHCenter
            text: root.message
            textStyle: Theme.bodyLarge
            color: Theme.onSurfaceVariant
        }
    }
}
