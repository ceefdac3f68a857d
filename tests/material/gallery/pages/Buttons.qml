import QtQuick
import QtQuick.Layouts
import Draviks.Material

Rectangle {
    color: Theme.surface
    Column {
        x: 24; y: 16; spacing: 8
        StyledText { text: "Buttons"; textStyle: Theme.headlineSmall }
        Row { spacing: 12
            FilledButton { text: "Filled" }
            FilledButton { text: "With icon"; iconName: "add" }
            FilledButton { text: "Disabled"; enabled: false }
        }
        Row { spacing: 12
            TonalButton { text: "Tonal" }
            ElevatedButton { text: "Elevated" }
            ElevatedButton { text: "Elevated"; iconName: "send" }
        }
        Row { spacing: 12
            OutlinedButton { text: "Outlined" }
            OutlinedButton { text: "Disabled"; enabled: false }
            TextButton { text: "Text" }
            TextButton { text: "Icon"; iconName: "refresh" }
        }
        StyledText { text: "Icon buttons"; textStyle: Theme.titleMedium }
        Row { spacing: 8
            IconButton { iconName: "favorite" }
            IconButton { iconName: "favorite"; filledIcon: true; iconColor: Theme.error }
            IconButton { iconName: "edit"; variant: IconButton.Filled }
            IconButton { iconName: "settings"; variant: IconButton.Tonal }
            IconButton { iconName: "delete"; variant: IconButton.Outlined }
            IconButton { iconName: "more_vert"; enabled: false }
        }
        StyledText { text: "Floating action buttons"; textStyle: Theme.titleMedium }
        Row { spacing: 16
            FloatingActionButton { iconName: "add" }
            FloatingActionButton { iconName: "add"; text: "Add Device" }
        }
        StyledText { text: "Icons (outlined, filled) and U+E326"; textStyle: Theme.titleMedium }
        Row { spacing: 12
            Repeater {
                model: ["home", "dashboard", "alarm", "person", "lightbulb", "wifi_off", "sensors", "bed"]
                Row { spacing: 2
                    Icon { name: modelData }
                    Icon { name: modelData; filled: true; color: Theme.primary }
                }
            }
            Icon { codePoint: 0xE326; color: Theme.primary }
        }
        StyledText { text: "Display small — Prata sample below"; textStyle: Theme.displaySmall }
        Text { text: "Dravik"; font.family: "Prata"; font.pixelSize: 32; color: Theme.primary }
    }
}
