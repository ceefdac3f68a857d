import QtQuick
import Draviks.Material
import Draviks.Widgets
import Draviks.Admin

// The console's devices of every user in three tabs by installation stage; registered
// devices can be assigned to an electrician.
Item {
    id: screen
    objectName: "adminDevices"

    AdminDevicesScreenState { id: devicesState }

    TopAppBar {
        id: bar
        z: 1
        width: parent.width
        title: "Admin Devices"
        automaticallyImplyLeading: false

        IconButton {
            objectName: "adminDevices.register"
            iconName: "bluetooth_searching"
            iconColor: Theme.onSurfaceVariant
            toolTip: "Register Device via BLE"
            onClicked: devicesState.registerDevice()
        }
    }

    TabBar {
        id: tabs
        objectName: "adminDevices.tabs"
        z: 1
        anchors.top: bar.bottom
        width: parent.width
        tabs: [
            { label: "Registered", icon: "app_registration" },
            { label: "Assigned", icon: "assignment" },
            { label: "Installed", icon: "home" }
        ]
        currentIndex: devicesState.currentTab
        onActivated: (index) => { devicesState.currentTab = index }
    }

    Loader {
        anchors.top: tabs.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        sourceComponent: devicesState.loading ? loadingView
                       : devicesState.hasError ? errorView
                       : devicesState.totalDevices === 0 ? emptyView : pagesView
    }

    Component {
        id: loadingView
        Item {
            ExpressiveLoadingIndicator {
                objectName: "adminDevices.loading"
                anchors.centerIn: parent
                message: "Loading devices..."
            }
        }
    }

    Component {
        id: errorView
        AdminLoadError {
            objectName: "adminDevices.error"
            title: devicesState.errorTitle
            message: devicesState.errorMessage
            screenState: devicesState
            onRetry: devicesState.loadData()
        }
    }

    Component {
        id: emptyView
        Item {
            Column {
                objectName: "adminDevices.empty"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 480)
                spacing: 16
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "devices"
                    size: 64
                    color: Theme.onSurfaceVariant
                }
                StyledText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "No devices found"
                    textStyle: Theme.titleMedium
                    color: Theme.onSurface
                }
                StyledText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Use the register button to add devices via BLE"
                    textStyle: Theme.bodyMedium
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }

    Component {
        id: pagesView
        ModelList {
            id: pages
            objectName: "adminDevices.pages"
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 250
            // The pages scroll vertically themselves; a sideways drag turns the page.
            interactive: false
            clip: true
            model: devicesState.stages
            currentIndex: devicesState.currentTab

            DragHandler {
                target: null
                yAxis.enabled: false
                onActiveChanged: {
                    if (active)
                        return
                    if (translation.x < -pages.width / 5)
                        devicesState.currentTab = pages.currentIndex + 1
                    else if (translation.x > pages.width / 5)
                        devicesState.currentTab = pages.currentIndex - 1
                }
            }
            delegate: Item {
                id: page
                required property var modelData
                required property int index
                width: pages.width
                height: pages.height

                ModelList {
                    id: list
                    objectName: "adminDevices.page." + page.index
                    ScrollBar.vertical: ScrollBar {}
                    anchors.fill: parent
                    flickableDirection: Flickable.VerticalFlick
                    topMargin: 8
                    bottomMargin: 8
                    clip: true
                    model: page.modelData.devices
                    // Cards scrolled away are kept and given the rows that come into view.
                    reuseItems: true
                    readonly property real columnWidth: Math.min(width, 760)

                    header: Row {
                        x: (list.width - list.columnWidth) / 2 + 8
                        width: list.columnWidth - 16
                        StageCountCard {
                            objectName: "adminDevices.page." + page.index + ".total"
                            width: parent.width / 2
                            iconName: "devices"
                            label: "Total Devices"
                            value: devicesState.totalDevices
                        }
                        StageCountCard {
                            objectName: "adminDevices.page." + page.index + ".stageCount"
                            width: parent.width / 2
                            iconName: page.modelData.icon
                            label: page.modelData.label
                            value: page.modelData.devices.count
                            containerColor: Theme.secondaryContainer
                            contentColor: Theme.onSecondaryContainer
                        }
                    }

                    delegate: AdminDeviceCard {
                        required property var model
                        objectName: "adminDevices.page." + page.index + ".device." + model.id
                        x: (list.width - list.columnWidth) / 2
                        width: list.columnWidth
                        device: model
                        assignable: page.modelData.registered
                        assigning: devicesState.assigningDeviceId === model.id
                        canAssign: devicesState.canAssign
                        onAssign: devicesState.showAssignSheet(model.id)
                    }

                    footer: Item {
                        visible: page.modelData.devices.count === 0
                        x: (list.width - list.columnWidth) / 2
                        width: list.columnWidth
                        height: visible ? Math.max(200, list.height - 180) : 0
                        Column {
                            objectName: "adminDevices.page." + page.index + ".empty"
                            anchors.centerIn: parent
                            spacing: 12
                            Icon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: page.modelData.icon
                                size: 56
                                color: Theme.onSurfaceVariant
                            }
                            StyledText {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: page.modelData.emptyText
                                textStyle: Theme.titleMedium
                                color: Theme.onSurfaceVariant
                            }
                        }
                    }
                }
                PullToRefresh {
                    objectName: "adminDevices.page." + page.index + ".refresh"
                    target: list
                    onRefresh: devicesState.loadData()
                }
            }
        }
    }
}
