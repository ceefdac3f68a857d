import QtQuick
import Draviks.Material
import Draviks.DevicePairing

// The device-line picker that adding a device starts with.
Item {
    id: page
    objectName: "deviceTypeSelectionPage"

    DeviceTypeSelectionPageState {
        id: pickerState
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "deviceTypeSelection.bar"
        z: 1
        width: parent.width
        title: "Select Device Type"
        scrolledUnder: list.contentY > 0
    }

    Flickable {
        id: list
        ScrollBar.vertical: ScrollBar {}
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(list.width - 32, 720)
            topPadding: 24
            bottomPadding: 24
            spacing: 16

            StyledText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Choose the type of device you want to register"
                textStyle: Theme.titleMedium
                color: Theme.onSurface
                bottomPadding: 8
            }
            Repeater {
                model: pickerState.cards
                DeviceTypeCard {
                    objectName: "deviceType." + modelData.type
                    width: column.width
                    title: modelData.title
                    subtitle: modelData.subtitle
                    icon: modelData.icon
                    accent: Theme[modelData.accent]
                    onChosen: pickerState.select(modelData.type)
                }
            }
        }
    }
}
