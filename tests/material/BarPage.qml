import QtQuick
import Draviks.Material

// A page with a title bar and a text field, for the tests of the ways back.
Rectangle {
    id: page
    color: Theme.surface

    TopAppBar {
        id: bar
        objectName: page.objectName + ".bar"
        width: parent.width
        title: page.objectName
    }
    TextField {
        objectName: page.objectName + ".field"
        anchors.top: bar.bottom
        anchors.topMargin: 16
        x: 16
        width: parent.width - 32
        label: "Name"
    }
}
