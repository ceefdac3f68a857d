import QtQuick
import Draviks.Material

// The devices that the scan found, or the scan in progress, or that none were found.
Item {
    id: deviceList

    property var devices: []
    property bool scanning: false
    // The pairing page's state, for the line that the scan is for.
    property var pairingState: null
    signal connectRequested(int index)

    Column {
        objectName: "deviceList.scanning"
        visible: deviceList.scanning
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 16
        CircularProgressIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
        }
        StyledText {
            objectName: "deviceList.scanningText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Scanning for " + (deviceList.pairingState ? deviceList.pairingState.scanLineTitle : "") + " devices..."
            textStyle: Theme.bodyLarge
            color: Theme.onSurface
        }
    }

    Column {
        objectName: "deviceList.empty"
        visible: !deviceList.scanning && deviceList.devices.length === 0
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "bluetooth_searching"
            size: 64
            color: "#9e9e9e"
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "No devices found"
            textStyle: Theme.titleMedium
            weight: 700
            color: Theme.onSurface
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Make sure your device is nearby and in pairing mode"
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
        FilledButton {
            objectName: "deviceList.scanAgain"
            visible: deviceList.pairingState !== null && deviceList.pairingState.scanLineTitle !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            iconName: "refresh"
            text: "Scan Again"
            onClicked: deviceList.pairingState.scanAgain()
        }
    }

    Flickable {
        id: found
        objectName: "deviceList.found"
        ScrollBar.vertical: ScrollBar {}
        visible: !deviceList.scanning && deviceList.devices.length > 0
        anchors.fill: parent
        contentHeight: rows.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: rows
            width: found.width
            topPadding: 16
            spacing: 4
            StyledText {
                objectName: "deviceList.count"
                x: 24
                text: "Found " + deviceList.devices.length + " devices"
                textStyle: Theme.titleMedium
                weight: 700
                color: Theme.onSurface
                bottomPadding: 8
            }
            Repeater {
                model: deviceList.devices
                ListTile {
                    objectName: "deviceList.row" + index
                    width: rows.width
                    leadingIcon: "bluetooth"
                    leadingIconColor: Theme.primary
                    title: modelData.name
                    subtitle: modelData.remoteId
                    onClicked: deviceList.connectRequested(index)
                    trailing: Component {
                        TextButton {
                            objectName: "deviceList.connect" + index
                            text: "Connect"
                            onClicked: deviceList.connectRequested(index)
                        }
                    }
                }
            }
        }
    }
}
