import QtQuick
import Draviks.Material

// What a unit without rooms shows: a home symbol, the title, the message and "Create Room".
Column {
    id: view

    property string title: ""
    property string message: ""
    signal createRoom()

    topPadding: 32
    bottomPadding: 32
    spacing: 12

    Icon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: "home"
        size: 64
        color: Theme.primary
    }
    StyledText {
        objectName: view.objectName + ".title"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: view.title
        textStyle: Theme.titleLarge
        weight: 600
        color: Theme.onSurface
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
    StyledText {
        objectName: view.objectName + ".message"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: view.message
        textStyle: Theme.bodyMedium
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
    Item { width: 1; height: 4 }
    FilledButton {
        objectName: view.objectName + ".createRoom"
        anchors.horizontalCenter: parent.horizontalCenter
        iconName: "add"
        text: "Create Room"
        onClicked: view.createRoom()
    }
}
