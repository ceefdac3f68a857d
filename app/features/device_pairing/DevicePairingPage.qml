import QtQuick
import Draviks.Material
import Draviks.DevicePairing

// Pairing one device of a line: the found devices, the device's Wi-Fi networks, and the
// connection's outcome, with the current stage underneath.
Item {
    id: page
    objectName: "devicePairingPage"

    property string deviceType: ""

    DevicePairingPageState {
        id: pairing
        deviceType: page.deviceType
    }

    readonly property int step: pairing.currentStep
    // ConnectionStage.wifiConnected
    readonly property bool succeeded: step === 3 && pairing.connectionStage === 8

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "pairing.bar"
        z: 1
        visible: page.step !== 2
        width: parent.width
        height: visible ? implicitHeight : 0
        title: "Connect " + pairing.lineTitle + " Device"
    }

    CircularProgressIndicator {
        objectName: "pairing.checkingPermissions"
        visible: !pairing.permissionsChecked
        anchors.centerIn: parent
    }

    Item {
        id: body
        visible: pairing.permissionsChecked
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Loader {
            id: stepView
            anchors.top: parent.top
            anchors.bottom: stageLine.top
            width: parent.width
            sourceComponent: page.step === 2 ? wifiStep : page.step === 3 ? (page.succeeded ? successStep : statusStep)
                                                                          : devicesStep
        }

        Rectangle {
            id: stageLine
            anchors.bottom: parent.bottom
            width: parent.width
            height: 48
            color: Theme.surfaceContainer
            StyledText {
                objectName: "pairing.stage"
                anchors.centerIn: parent
                text: pairing.stageText
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
        }
    }

    Component {
        id: devicesStep
        BluetoothDeviceList {
            devices: pairing.devices
            scanning: pairing.isScanning
            pairingState: pairing
            onConnectRequested: function(index) { pairing.connectDevice(index) }
        }
    }
    Component {
        id: wifiStep
        Loader {
            objectName: "pairing.wifiList"
            source: "qrc:/Draviks/Device/WifiNetworkSelectionPage.qml"
        }
    }
    Component {
        id: statusStep
        WifiConnectionStatus {
            pairingState: pairing
        }
    }
    Component {
        id: successStep
        PairingSuccess {
            pairingState: pairing
        }
    }
}
