import QtQuick
import Draviks.Material

// Step 3 of pairing while the device is not yet through: sending, waiting, or a failure.
Item {
    id: status

    property var pairingState: null
    // ConnectionStage values, in their declaration order.
    readonly property int sendingWiFiCredentials: 6
    readonly property int waitingForWifiConnection: 7
    readonly property int wifiConnectionFailed: 9
    readonly property int stage: pairingState ? pairingState.connectionStage : 0
    readonly property bool failed: stage === wifiConnectionFailed

    Column {
        objectName: "pairing.failure"
        visible: status.failed
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error"
            size: 72
            color: "#f44336"
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "WiFi Connection Failed"
            textStyle: Theme.headlineSmall
            weight: 700
            color: Theme.onSurface
        }
        StyledText {
            objectName: "pairing.failureMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: status.pairingState ? status.pairingState.failureMessage : ""
            textStyle: Theme.bodyLarge
            color: Theme.onSurfaceVariant
            bottomPadding: 8
        }
        FilledButton {
            objectName: "pairing.tryAgain"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Try Again"
            onClicked: status.pairingState.tryAgain()
        }
    }

    Column {
        objectName: "pairing.progress"
        visible: !status.failed
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 16
        CircularProgressIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
        }
        StyledText {
            objectName: "pairing.progressTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: status.stage === status.sendingWiFiCredentials ? "Using Saved WiFi Credentials"
                : status.stage === status.waitingForWifiConnection ? "Waiting for WiFi connection..."
                : (status.pairingState ? status.pairingState.stageText : "")
            textStyle: Theme.titleMedium
            weight: 700
            color: Theme.onSurface
        }
        StyledText {
            visible: text !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: status.stage === status.sendingWiFiCredentials ? "Connecting your device to WiFi using saved credentials..."
                : status.stage === status.waitingForWifiConnection ? "Please wait while your device connects to WiFi..."
                : ""
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
    }
}
