import QtQuick
import Draviks.Material

Rectangle {
    color: Theme.surface
    Column {
        width: parent.width
        spacing: 16
        TopAppBar { width: parent.width; title: "Profile"
            IconButton { iconName: "search"; iconColor: Theme.onSurfaceVariant }
            IconButton { iconName: "more_vert"; iconColor: Theme.onSurfaceVariant }
        }
        TopAppBar { width: parent.width; title: "Scrolled under"; leadingIcon: "arrow_back"; scrolledUnder: true
            IconButton { iconName: "delete"; iconColor: Theme.onSurfaceVariant }
        }
        TabBar { width: parent.width; currentIndex: 0; tabs: [{ label: "Reminders", icon: "alarm" }, { label: "Automations", icon: "auto_mode" }] }
        TabBar { width: parent.width; currentIndex: 1; tabs: [{ label: "Registered" }, { label: "Assigned" }, { label: "Installed" }] }
        Item { width: 1; height: 100 }
        NavigationBar {
            width: parent.width
            currentIndex: 1
            destinations: [
                { label: "Dashboard", icon: "dashboard" },
                { label: "Devices", icon: "devices" },
                { label: "Actions", icon: "alarm" },
                { label: "Profile", icon: "person" }
            ]
        }
    }
    FloatingActionButton { anchors.right: parent.right; anchors.bottom: parent.bottom; anchors.margins: 16; anchors.bottomMargin: 112; text: "New"; iconName: "add" }
    Component.onCompleted: Messenger.showSnackBar("Room created successfully!")
}
