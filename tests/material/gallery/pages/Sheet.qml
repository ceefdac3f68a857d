import QtQuick
import Draviks.Material

Rectangle {
    color: Theme.surface
    StyledText { x: 24; y: 24; text: "Page under a sheet"; textStyle: Theme.headlineMedium }
    Component {
        id: sheet
        Column {
            property var modal
            spacing: 0
            StyledText { x: 24; height: 48; text: "Select Unit"; textStyle: Theme.titleLarge }
            ListTile { width: parent.width; title: "Beach House"; subtitle: "12 Ocean Drive"; leadingIcon: "house"; leadingIconColor: Theme.primary
                trailing: Component { Icon { name: "check"; color: Theme.primary } } }
            ListTile { width: parent.width; title: "Office"; leadingIcon: "apartment"; leadingIconColor: Theme.primary }
            ListTile { width: parent.width; title: "Cabin"; subtitle: "Pine Road 4"; leadingIcon: "location_on"; leadingIconColor: Theme.primary }
            Item { width: 1; height: 16 }
        }
    }
    Component.onCompleted: Messenger.openBottomSheet(sheet, {})
}
