import QtQuick
import Draviks.Material
import Draviks.Widgets
import Draviks.Devices

// The devices of the selected unit, with room filter chips and each device's controls. It
// brings its own app bar, so it looks the same as a tab and as a page of its own.
Item {
    id: screen
    objectName: "devicesScreen"

    property string tabTitle: "Devices"

    DevicesScreenState { id: tabState }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "devices.bar"
        z: 1
        width: parent.width
        title: screen.tabTitle
        scrolledUnder: list.visible && list.contentY > 0

        IconButton {
            objectName: "devices.add"
            Accessible.name: "Add Device"
            iconName: "add"
            iconColor: Theme.onSurface
            onClicked: tabState.addDevice()
        }
    }

    RoomFilterStrip {
        id: strip
        anchors.top: bar.bottom
        width: parent.width
        visible: tabState.filterStripShown
        height: visible ? implicitHeight : 0
        allSelected: tabState.allChipSelected
        chosenRow: tabState.chosenRoomRow
        rooms: tabState.roomChips
        onAllChosen: tabState.chooseAllRooms()
        onRoomChosen: (roomId) => tabState.chooseRoom(roomId)
    }

    Loader {
        anchors.top: strip.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        active: tabState.body !== "list"
        sourceComponent: {
            switch (tabState.body) {
            case "loading": return loadingView
            case "error": return errorView
            case "noDevices": return noDevicesView
            default: return emptyRoomView
            }
        }
    }

    // Made with the screen and kept across loads, so that a load's cards are made once, at
    // the list's own size, when its rows come, and a reload updates the cards it has. Made
    // by a loader when the load ended, the cards were laid out at no width, and those that
    // then fell out of view were made for nothing.
    ExpressiveRefreshIndicator {
        anchors.top: strip.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: tabState.body === "list"
        onRefresh: () => tabState.loadData()
        ModelList {
            id: list
            objectName: "devices.list"
            ScrollBar.vertical: ScrollBar {}
            anchors.fill: parent
            topMargin: 8
            bottomMargin: 24
            spacing: 12
            clip: true
            model: tabState.cards
            // The current row's card is never let go: the first card stays made, so that Tab
            // from the strip reaches it however far the list was scrolled.
            currentIndex: count > 0 ? 0 : -1
            // Cards scrolled away are kept and given the rows that come into view.
            reuseItems: true

            header: Item {
                width: list.width
                height: banner.visible ? banner.height + list.spacing : 0
                RoomSetupBanner {
                    id: banner
                    objectName: "devices.roomSetupBanner"
                    x: 16
                    width: parent.width - 32
                    visible: tabState.roomSetupBannerShown
                }
            }

            delegate: DeviceCard {
                x: 16
                width: list.width - 32
                devicesState: tabState
            }
        }
    }

    Component {
        id: loadingView
        NetworkAwareLoadingWidget {
            objectName: "devices.loading"
            message: "Loading devices..."
        }
    }

    Component {
        id: errorView
        Item {
            NetworkErrorWidget {
                objectName: "devices.error"
                anchors.fill: parent
                anchors.margins: 24
                title: tabState.errorTitle
                errorMessage: tabState.errorMessage
                onRetry: () => tabState.loadData()
                screenState: tabState
            }
        }
    }

    Component {
        id: noDevicesView
        NoDevicesEmptyState {
            objectName: "devices.noDevices"
            onAddDevice: () => tabState.addDevice()
        }
    }

    Component {
        id: emptyRoomView
        Item {
            objectName: "devices.emptyRoom"
            Column {
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 8
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "devices"
                    size: 64
                    color: Theme.onSurfaceVariant
                    opacity: 0.5
                }
                StyledText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "No devices in this room"
                    textStyle: Theme.titleMedium
                    color: Theme.onSurface
                }
                StyledText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Try selecting a different room or \"All\""
                    textStyle: Theme.bodyMedium
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }
}
