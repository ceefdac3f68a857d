import QtQuick
import Draviks.Material

Rectangle {
    color: Theme.surface
    TopAppBar { width: parent.width; title: "Device"
        IconButton { id: more; iconName: "more_vert"; iconColor: Theme.onSurfaceVariant }
    }
    PopupMenu {
        id: menu
        parent: more
        y: more.height
        x: more.width - width
        MenuItem { text: "Edit"; iconName: "edit" }
        MenuItem { text: "Set as default"; iconName: "star" }
        MenuItem { text: "Delete Device"; iconName: "delete"; contentColor: Theme.error }
    }
    Timer { running: true; interval: 100; onTriggered: menu.open() }
}
