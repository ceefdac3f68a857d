import QtQuick
import Draviks.Material
import Draviks.Device

// The password of the chosen network, whether to remember it, and the hand-over.
Item {
    id: page
    objectName: "wifiPasswordEntryPage"

    property var network: ({})

    WifiPasswordEntryPageState {
        id: entry
        network: page.network
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "wifiPassword.bar"
        z: 1
        width: parent.width
        title: "WiFi Password"
        scrolledUnder: form.contentY > 0
    }

    Flickable {
        id: form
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
            width: Math.min(form.width - 32, 720)
            topPadding: 16
            bottomPadding: 24
            spacing: 16

            Card {
                width: parent.width
                contentPadding: 20
                Row {
                    width: parent.width
                    spacing: 16
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: entry.network.secured ? "wifi_lock" : "wifi"
                        size: 36
                        color: Theme.primary
                    }
                    Column {
                        spacing: 6
                        StyledText {
                            objectName: "wifiPassword.ssid"
                            text: entry.network.name || ""
                            textStyle: Theme.titleMedium
                            weight: 700
                            color: Theme.onSurface
                        }
                        NetworkSignal {
                            network: entry.network
                        }
                    }
                }
            }

            StyledText {
                text: "Enter WiFi Password"
                textStyle: Theme.titleMedium
                weight: 700
                color: Theme.onSurface
            }
            TextField {
                id: passwordField
                objectName: "wifiPassword.password"
                width: parent.width
                hint: "Enter password"
                leadingIcon: "lock"
                trailingIcon: entry.passwordVisible ? "visibility_off" : "visibility"
                trailingName: entry.passwordVisible ? "Hide password" : "Show password"
                obscured: !entry.passwordVisible
                maximumLength: 64
                text: entry.password
                errorText: entry.passwordError
                onEdited: entry.password = text
                onTrailingClicked: entry.passwordVisible = !entry.passwordVisible
                onAccepted: entry.connectToWifi()
            }

            ListTile {
                objectName: "wifiPassword.save"
                width: parent.width
                leftPadding: 8
                rightPadding: 0
                leadingIcon: entry.saveCredentials ? "verified_user" : "shield"
                leadingIconColor: Theme.primary
                title: "Save WiFi Credentials"
                subtitle: "Securely store for future device pairing"
                onClicked: entry.saveCredentials = !entry.saveCredentials
                trailing: Component {
                    CheckBox {
                        objectName: "wifiPassword.saveBox"
                        checked: entry.saveCredentials
                        onToggled: entry.saveCredentials = checked
                    }
                }
            }

            FilledButton {
                objectName: "wifiPassword.connect"
                width: parent.width
                iconName: "wifi"
                text: "Connect to WiFi"
                onClicked: entry.connectToWifi()
            }

            StyledText {
                width: parent.width
                wrapMode: Text.WordWrap
                text: "Make sure you have the correct password for this network. The device will attempt to connect once credentials are sent."
                textStyle: Theme.bodySmall
                color: Theme.onSurfaceVariant
            }
        }
    }
}
