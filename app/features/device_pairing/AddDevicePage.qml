import QtQuick
import Draviks.Material
import Draviks.DevicePairing

// The start of adding a device: what to prepare, and the button that starts the set-up.
Item {
    id: page
    objectName: "addDevicePage"

    AddDevicePageState {
        id: addState
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "addDevice.bar"
        z: 1
        width: parent.width
        title: "Add New Device"
        scrolledUnder: scroller.contentY > 0
    }

    Flickable {
        id: scroller
        ScrollBar.vertical: ScrollBar {}
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(scroller.width - 32, 720)
            topPadding: 16
            bottomPadding: 24
            spacing: 16

            Card {
                width: parent.width
                contentPadding: 24
                Column {
                    width: parent.width
                    spacing: 12
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "bluetooth"
                        size: 64
                        color: Theme.primary
                    }
                    StyledText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "Pair Your Device"
                        textStyle: Theme.headlineSmall
                        weight: 700
                        color: Theme.onSurface
                    }
                    StyledText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: "Connect to your device via Bluetooth and configure WiFi settings."
                        textStyle: Theme.bodyLarge
                        color: Theme.onSurfaceVariant
                        bottomPadding: 8
                    }
                    FilledButton {
                        id: startButton
                        objectName: "addDevice.start"
                        width: parent.width
                        enabled: !addState.busy
                        iconName: addState.busy ? "" : "bluetooth_connected"
                        text: addState.busy ? "Connecting..." : "Start Device Setup"
                        onClicked: addState.startPairing()

                        CircularProgressIndicator {
                            objectName: "addDevice.busy"
                            visible: addState.busy
                            anchors.verticalCenter: parent.verticalCenter
                            x: parent.width / 2 - 70
                            diameter: 18
                            strokeWidth: 2
                            color: Theme.onSurfaceVariant
                        }
                    }
                }
            }

            Card {
                width: parent.width
                contentPadding: 24
                Column {
                    width: parent.width
                    spacing: 12
                    Row {
                        spacing: 8
                        Icon {
                            name: "info"
                            color: Theme.primary
                        }
                        StyledText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Setup Instructions"
                            textStyle: Theme.titleMedium
                            weight: 700
                            color: Theme.onSurface
                        }
                    }
                    StyledText {
                        objectName: "addDevice.instructions"
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: "1. Make sure your device is in pairing mode\n"
                              + "2. Enable Bluetooth on your phone\n"
                              + "3. Ensure you have 2.4GHz WiFi network credentials ready\n"
                              + "4. Tap \"Start Device Setup\" to begin\n"
                              + "5. Follow the on-screen instructions"
                        textStyle: Theme.bodyMedium
                        color: Theme.onSurfaceVariant
                    }
                }
            }
        }
    }
}
