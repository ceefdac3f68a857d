import QtQuick
import Draviks.Material
import Draviks.Widgets
import Draviks.Dashboard

// The dashboard tab: the loading or error view in place of the whole tab, else the title bar
// (with the unit switcher when there is more than one unit) over the rooms.
Item {
    id: screen
    objectName: "dashboardScreen"

    DashboardScreenState { id: dashboardState }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    Loader {
        anchors.fill: parent
        sourceComponent: dashboardState.loading ? loadingView : dashboardState.hasError ? errorView : loadedView
    }

    Component {
        id: loadingView
        NetworkAwareLoadingWidget {
            objectName: "dashboard.loading"
            message: "Loading your dashboard..."
        }
    }

    Component {
        id: errorView
        Item {
            NetworkErrorWidget {
                objectName: "dashboard.error"
                anchors.fill: parent
                anchors.margins: 24
                title: dashboardState.errorTitle
                errorMessage: dashboardState.errorMessage
                onRetry: () => dashboardState.loadData()
                screenState: dashboardState
            }
        }
    }

    Component {
        id: loadedView
        Item {
            TopAppBar {
                id: bar
                z: 1
                width: parent.width
                title: "Dashboard"
                automaticallyImplyLeading: false
                scrolledUnder: bodyLoader.item && bodyLoader.item.scrolled === true

                Item {
                    visible: dashboardState.showUnitSwitcher
                    width: switcher.width + 12
                    height: switcher.height
                    UnitSwitcher {
                        id: switcher
                        objectName: "dashboard.unitSwitcher"
                        maximumWidth: screen.width * 0.5
                        unit: dashboardState.selectedUnit
                        onTap: () => dashboardState.showUnitSelector()
                    }
                }
            }
            Loader {
                id: bodyLoader
                anchors.top: bar.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                sourceComponent: dashboardState.body === "noDevices" ? noDevicesBody
                               : dashboardState.body === "emptyUnit" ? emptyUnitBody : roomsBody
            }
        }
    }

    Component {
        id: noDevicesBody
        Item {
            NoDevicesEmptyState {
                objectName: "dashboard.noDevices"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 480)
                onAddDevice: () => dashboardState.addDevice()
            }
        }
    }

    Component {
        id: emptyUnitBody
        Item {
            NoRoomsView {
                objectName: "dashboard.emptyUnit"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 480)
                title: dashboardState.noRoomsTitle
                message: "This unit doesn't have any rooms yet. Create rooms to organize your devices."
                onCreateRoom: dashboardState.showCreateRoomDialog()
            }
        }
    }

    Component {
        id: roomsBody
        ExpressiveRefreshIndicator {
            readonly property bool scrolled: list.contentY > -list.topMargin
            onRefresh: () => dashboardState.loadData()

            ModelList {
                id: list
                objectName: "dashboard.list"
                ScrollBar.vertical: ScrollBar {}
                anchors.fill: parent
                topMargin: 8
                bottomMargin: 32
                clip: true
                readonly property real columnWidth: Math.min(width, 760)
                readonly property real columnX: (width - columnWidth) / 2
                model: dashboardState.roomCards
                // Cards scrolled away are kept and given the rows that come into view.
                reuseItems: true
                // No row is current: ListView would keep the current row's card made
                // however far the list is scrolled from it.
                currentIndex: -1

                header: Column {
                    x: list.columnX + 16
                    width: list.columnWidth - 32

                    Item {
                        visible: dashboardState.hasRooms
                        width: parent.width
                        height: addRoom.implicitHeight
                        StyledText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Rooms"
                            textStyle: Theme.titleLarge
                            weight: 600
                            color: Theme.onSurface
                        }
                        TextButton {
                            id: addRoom
                            objectName: "dashboard.addRoom"
                            anchors.right: parent.right
                            iconName: "add"
                            text: "Add Room"
                            onClicked: dashboardState.showCreateRoomDialog()
                        }
                    }

                    // Made only without rooms: a list of rooms would make its button for nothing.
                    Loader {
                        active: !dashboardState.hasRooms
                        width: parent.width
                        sourceComponent: NoRoomsView {
                            objectName: "dashboard.noRooms"
                            title: dashboardState.noRoomsTitle
                            message: dashboardState.noRoomsMessage
                            onCreateRoom: dashboardState.showCreateRoomDialog()
                        }
                    }
                }

                // Rooms, then the devices without a room.
                delegate: Loader {
                    required property var model
                    readonly property bool isRoom: model.kind !== "deviceWithoutRoom"
                    x: isRoom ? list.columnX : list.columnX + 16
                    width: isRoom ? list.columnWidth : list.columnWidth - 32
                    sourceComponent: isRoom ? roomCard : deviceWithoutRoom
                }

                Component {
                    id: roomCard
                    RoomCard {
                        objectName: "dashboard.room." + room.id
                        room: parent && parent.model ? parent.model : ({})
                        onToggleLights: dashboardState.toggleAllLights(room.id)
                        onShowAirQuality: dashboardState.showAQIDetailScreen(room.id)
                    }
                }

                Component {
                    id: deviceWithoutRoom
                    DeviceWithoutRoomRow {
                        device: parent && parent.model ? parent.model : ({})
                    }
                }
            }
        }
    }
}
