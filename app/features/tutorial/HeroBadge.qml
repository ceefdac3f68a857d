import QtQuick
import Draviks.Material

// The step's icon in white on a rounded white square at 12 %.
Rectangle {
    property string iconName: ""

    width: 64
    height: 64
    radius: 20
    color: Qt.rgba(1, 1, 1, 0.12)

    Icon {
        anchors.centerIn: parent
        name: parent.iconName
        size: 32
        color: "white"
    }
}
