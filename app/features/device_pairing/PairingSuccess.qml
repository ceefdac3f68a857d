import QtQuick
import Draviks.Material

// The end of a successful onboarding; the page hands over to the devices screen by itself.
Item {
    id: success

    property var pairingState: null

    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120
            height: 120
            radius: 60
            color: Qt.rgba(0.298, 0.686, 0.314, 0.15)
            Icon {
                anchors.centerIn: parent
                name: "check_circle"
                filled: true
                size: 72
                color: "#4caf50"
            }
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            topPadding: 12
            text: "Device Connected Successfully!"
            textStyle: Theme.headlineSmall
            weight: 700
            color: Theme.onSurface
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Your device is now connected to WiFi and ready to use."
            textStyle: Theme.bodyLarge
            color: Theme.onSurfaceVariant
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "You can now control it from the Devices screen."
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            topPadding: 8
            CircularProgressIndicator {
                anchors.verticalCenter: parent.verticalCenter
                diameter: 16
                strokeWidth: 2
            }
            StyledText {
                text: "Returning to Devices..."
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
        }
        Item { width: 1; height: 8 }
        FilledButton {
            objectName: "pairing.goToDevices"
            anchors.horizontalCenter: parent.horizontalCenter
            iconName: "devices"
            text: "Go to Devices"
            onClicked: success.pairingState.goToDevices()
        }
    }
}
