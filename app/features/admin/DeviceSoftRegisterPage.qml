import QtQuick
import Draviks.Material
import Draviks.Admin

// Registering a device's identity over Bluetooth LE: the line is picked first, then the
// page scans, lists what it found and registers the device the admin picks.
Item {
    id: page
    objectName: "softRegister"

    property bool opened: false

    DeviceSoftRegisterPageState { id: registration }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "softRegister.bar"
        z: 1
        width: parent.width
        title: registration.title

        IconButton {
            objectName: "softRegister.scanAgainAction"
            visible: registration.canScanAgain
            iconName: "refresh"
            iconColor: Theme.onSurfaceVariant
            toolTip: "Scan Again"
            onClicked: registration.scanAgain()
        }
    }

    Loader {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        sourceComponent: {
            switch (registration.body) {
            case "working": return workingView
            case "error": return errorView
            case "scanning": return scanningView
            case "devices": return devicesView
            case "none": return noDevicesView
            default: return choosingView
            }
        }
    }

    Component {
        id: choosingView
        Item {
            CircularProgressIndicator {
                objectName: "softRegister.choosing"
                anchors.centerIn: parent
            }
        }
    }

    Component {
        id: workingView
        Item {
            Column {
                objectName: "softRegister.working"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 480)
                spacing: 16
                CircularProgressIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                StyledText {
                    objectName: "softRegister.working.status"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: registration.workingText
                    textStyle: Theme.bodyLarge
                    color: Theme.onSurface
                }
                StyledText {
                    objectName: "softRegister.working.identifier"
                    visible: registration.deviceIdentifier !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Device ID: " + registration.deviceIdentifier
                    textStyle: Theme.bodyMedium
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }

    Component {
        id: errorView
        Item {
            Column {
                objectName: "softRegister.error"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 480)
                spacing: 16
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "error"
                    size: 64
                    color: Theme.error
                }
                StyledText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Error"
                    textStyle: Theme.titleLarge
                    weight: 600
                    color: Theme.error
                }
                StyledText {
                    objectName: "softRegister.error.text"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: registration.errorText
                    textStyle: Theme.bodyMedium
                    color: Theme.onSurface
                }
                FilledButton {
                    objectName: "softRegister.tryAgain"
                    anchors.horizontalCenter: parent.horizontalCenter
                    iconName: "refresh"
                    text: "Try Again"
                    onClicked: registration.scanAgain()
                }
            }
        }
    }

    Component {
        id: scanningView
        Item {
            Column {
                objectName: "softRegister.scanning"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 480)
                spacing: 16
                CircularProgressIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                StyledText {
                    objectName: "softRegister.scanning.text"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: registration.searchingText
                    textStyle: Theme.bodyLarge
                    color: Theme.onSurface
                }
            }
        }
    }

    Component {
        id: devicesView
        ModelList {
            id: list
            objectName: "softRegister.devices"
            clip: true
            topMargin: 16
            bottomMargin: 16
            spacing: 8
            model: registration.devices
            header: Item {
                width: list.width
                height: heading.implicitHeight + 16
                StyledText {
                    id: heading
                    objectName: "softRegister.devices.heading"
                    x: Math.max(8, (list.width - 736) / 2) + 20
                    text: registration.foundHeading
                    textStyle: Theme.titleMedium
                    weight: 600
                    color: Theme.onSurface
                }
            }
            delegate: SoftRegisterDeviceCard {
                required property string name
                required property string remoteId
                required property int index
                objectName: "softRegister.device." + index
                x: Math.max(8, (list.width - 736) / 2)
                width: Math.min(list.width - 16, 736)
                deviceName: name
                deviceId: remoteId
                onRegisterClicked: registration.registerDevice(index)
            }
        }
    }

    Component {
        id: noDevicesView
        Item {
            Column {
                objectName: "softRegister.none"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 480)
                spacing: 16
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "bluetooth_disabled"
                    size: 64
                    color: Theme.onSurfaceVariant
                }
                StyledText {
                    objectName: "softRegister.none.title"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: registration.noDevicesTitle
                    textStyle: Theme.titleMedium
                    weight: 600
                    color: Theme.onSurface
                }
                StyledText {
                    objectName: "softRegister.none.text"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: registration.noDevicesText
                    textStyle: Theme.bodyMedium
                    color: Theme.onSurfaceVariant
                }
                FilledButton {
                    objectName: "softRegister.scanAgain"
                    anchors.horizontalCenter: parent.horizontalCenter
                    iconName: "refresh"
                    text: "Scan Again"
                    onClicked: registration.scanAgain()
                }
            }
        }
    }

    // The line is picked once the page is on screen.
    Connections {
        target: page.Window.window
        enabled: !page.opened
        function onFrameSwapped() {
            page.opened = true
            registration.open()
        }
    }
}
