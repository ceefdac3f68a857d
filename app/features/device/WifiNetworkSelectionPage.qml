import QtQuick
import Draviks.Material
import Draviks.Device

// The Wi-Fi networks the connected device sees, strongest first.
Item {
    id: page
    objectName: "wifiNetworkSelectionPage"

    WifiNetworkSelectionPageState {
        id: listState
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "wifiList.bar"
        z: 1
        width: parent.width
        title: "Select WiFi Network"
        scrolledUnder: list.contentY > 0

        Item {
            width: 48
            height: 48
            CircularProgressIndicator {
                objectName: "wifiList.loading"
                visible: listState.isLoading
                anchors.centerIn: parent
                diameter: 20
                strokeWidth: 2
            }
        }
    }

    Column {
        id: header
        anchors.top: bar.bottom
        width: parent.width
        topPadding: 16
        bottomPadding: 8
        spacing: 8
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "wifi"
            size: 48
            color: Theme.primary
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Available Networks"
            textStyle: Theme.titleLarge
            weight: 700
            color: Theme.onSurface
        }
        StyledText {
            width: parent.width - 48
            x: 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Select the WiFi network you want your device to connect to."
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
    }

    Item {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Column {
            objectName: "wifiList.scanning"
            visible: listState.isLoading && listState.networks.length === 0
            anchors.centerIn: parent
            spacing: 16
            CircularProgressIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
            }
            StyledText {
                text: "Scanning for WiFi networks..."
                textStyle: Theme.bodyLarge
                color: Theme.onSurface
            }
        }

        Column {
            objectName: "wifiList.empty"
            visible: !listState.isLoading && listState.networks.length === 0
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 12
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "wifi_off"
                size: 64
                color: Theme.onSurfaceVariant
            }
            StyledText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "No networks found"
                textStyle: Theme.titleMedium
                weight: 700
                color: Theme.onSurface
            }
            StyledText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Make sure you're in range of WiFi networks"
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
            FilledButton {
                objectName: "wifiList.scanAgain"
                anchors.horizontalCenter: parent.horizontalCenter
                iconName: "refresh"
                text: "Scan Again"
                onClicked: listState.scan()
            }
        }

        Flickable {
            id: list
            objectName: "wifiList.list"
            ScrollBar.vertical: ScrollBar {}
            visible: listState.networks.length > 0
            anchors.fill: parent
            contentHeight: rows.implicitHeight
            clip: true

            Column {
                id: rows
                width: list.width
                topPadding: 8
                bottomPadding: 16
                Repeater {
                    model: listState.networks
                    ListTile {
                        objectName: "wifiList.network" + index
                        width: rows.width
                        leading: Component {
                            Icon {
                                name: modelData.secured ? "wifi_lock" : "wifi"
                                color: Theme.primary
                            }
                        }
                        title: modelData.name
                        subtitle: " "
                        trailing: Component {
                            Icon {
                                name: "chevron_right"
                                color: Theme.onSurfaceVariant
                            }
                        }
                        onClicked: listState.openNetwork(index)

                        NetworkSignal {
                            x: 64
                            y: parent.height - height - 12
                            network: modelData
                        }
                    }
                }
            }
        }

        PullToRefresh {
            target: list
            refreshing: listState.refreshing
            onRefresh: listState.refresh()
        }
    }
}
