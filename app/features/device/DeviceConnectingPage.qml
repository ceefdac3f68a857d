import QtQuick
import Draviks.Material
import Draviks.Device

// Shown while the device joins the network; ends on the devices screen.
Item {
    id: page
    objectName: "deviceConnectingPage"

    property string deviceName: ""
    property string ssid: ""
    property var handOver: null

    DeviceConnectingPageState {
        id: connecting
        handOver: page.handOver
        ssid: page.ssid
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 16

        Rectangle {
            id: pulse
            objectName: "connecting.pulse"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120
            height: 120
            radius: 60
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
            Icon {
                anchors.centerIn: parent
                name: "wifi"
                size: 56
                color: Theme.primary
            }
            SequentialAnimation on scale {
                running: connecting.animating
                loops: Animation.Infinite
                NumberAnimation { from: 0.8; to: 1.2; duration: 1500; easing.type: Easing.InOutCubic }
                NumberAnimation { from: 1.2; to: 0.8; duration: 1500; easing.type: Easing.InOutCubic }
            }
        }
        Item { width: 1; height: 8 }
        StyledText {
            objectName: "connecting.deviceName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.deviceName
            textStyle: Theme.headlineSmall
            weight: 700
            color: Theme.onSurface
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Connecting to WiFi"
            textStyle: Theme.titleMedium
            color: Theme.onSurfaceVariant
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: ssidText.implicitWidth + 32
            height: 32
            radius: 16
            color: Theme.secondaryContainer
            StyledText {
                id: ssidText
                objectName: "connecting.ssid"
                anchors.centerIn: parent
                text: page.ssid === "" ? "Hidden Network" : page.ssid
                textStyle: Theme.labelLarge
                color: Theme.onSecondaryContainer
            }
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            CircularProgressIndicator {
                anchors.centerIn: parent
                indeterminate: false
                value: 0.25
                diameter: 32
                strokeWidth: 3
                RotationAnimation on rotation {
                    running: connecting.animating
                    loops: Animation.Infinite
                    from: 0
                    to: 360
                    duration: 2000
                }
            }
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Please wait while your device connects to the network..."
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        CircularProgressIndicator {
            anchors.verticalCenter: parent.verticalCenter
            diameter: 16
            strokeWidth: 2
        }
        StyledText {
            text: "Establishing connection..."
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
    }
}
