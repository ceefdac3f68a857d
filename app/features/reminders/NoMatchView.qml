import QtQuick
import Draviks.Material

// Items are stored but the filters leave none: the filter-off symbol, the texts and a
// tonal "Clear Filters" button.
Item {
    id: view
    property string title: ""
    signal clearClicked()

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 12

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "filter_alt_off"
            size: 64
            color: Theme.onSurfaceVariant
        }
        StyledText {
            objectName: view.objectName + ".title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: view.title
            textStyle: Theme.titleLarge
            color: Theme.onSurface
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Try adjusting your filter criteria"
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 8 }
        TonalButton {
            objectName: view.objectName + ".clear"
            anchors.horizontalCenter: parent.horizontalCenter
            iconName: "filter_alt_off"
            text: "Clear Filters"
            onClicked: view.clearClicked()
        }
    }
}
