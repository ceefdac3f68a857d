import QtQuick
import Draviks.Material

Rectangle {
    color: Theme.surface
    Row {
        x: 8; y: 8; spacing: 16
        Card {
            width: 460
            Column {
                width: 428
                ListTile { width: parent.width; title: "My Units"; subtitle: "Manage your properties and locations"; leadingIcon: "location_on"
                    trailing: Component { Icon { name: "chevron_right" } } }
                Divider { width: parent.width }
                ListTile { width: parent.width; title: "Dark Mode"; leadingIcon: "dark_mode"
                    trailing: Component { Switch { checked: true } } }
                Divider { width: parent.width }
                ListTile { width: parent.width; title: "Language"; subtitle: "English (US)"; leadingIcon: "language" }
                Divider { width: parent.width }
                ListTile { width: parent.width; title: "Logout"; leadingIcon: "logout"; titleColor: "red" }
            }
        }
        Column {
            spacing: 0
            Card {
                width: 440
                contentPadding: 16
                Column {
                    spacing: 8
                    StyledText { text: "Living Room"; textStyle: Theme.titleLarge }
                    StyledText { text: "3 devices"; textStyle: Theme.bodyMedium; color: Theme.onSurfaceVariant }
                    Row { spacing: 8
                        FilledButton { text: "Open" }
                        OutlinedButton { text: "Settings" }
                    }
                }
            }
            Card {
                width: 440
                elevation: 3
                color: Theme.surfaceContainerLow
                contentPadding: 16
                StyledText { text: "A raised card (elevation 3)"; textStyle: Theme.bodyLarge }
            }
        }
    }
}
