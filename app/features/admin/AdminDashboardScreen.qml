import QtQuick
import Draviks.Material
import Draviks.Widgets
import Draviks.Admin

// The console's dashboard: the number of all devices and of electricians.
Item {
    id: screen
    objectName: "adminDashboard"

    AdminDashboardScreenState { id: dashboardState }

    TopAppBar {
        id: bar
        z: 1
        width: parent.width
        title: "Admin Dashboard"
        automaticallyImplyLeading: false

        IconButton {
            objectName: "adminDashboard.checkRole"
            iconName: "bug_report"
            iconColor: Theme.onSurfaceVariant
            toolTip: "Check User Role"
            onClicked: dashboardState.checkUserRole()
        }
    }

    Loader {
        id: content
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        sourceComponent: dashboardState.loading ? loadingView : dashboardState.hasError ? errorView : summaryView
    }

    Component {
        id: loadingView
        NetworkAwareLoadingWidget {
            objectName: "adminDashboard.loading"
            message: "Loading dashboard..."
        }
    }

    Component {
        id: errorView
        Item {
            NetworkErrorWidget {
                objectName: "adminDashboard.error"
                anchors.fill: parent
                anchors.margins: 24
                title: "Error loading dashboard"
                errorMessage: dashboardState.errorMessage
                onRetry: () => dashboardState.loadData()
                screenState: dashboardState
            }
        }
    }

    Component {
        id: summaryView
        Item {
            Flickable {
                id: list
                objectName: "adminDashboard.list"
                ScrollBar.vertical: ScrollBar {}
                anchors.fill: parent
                flickableDirection: Flickable.VerticalFlick
                contentHeight: cards.implicitHeight + 16
                clip: true

                Column {
                    id: cards
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(list.width, 760)
                    topPadding: 8
                    DashboardSummaryCard {
                        objectName: "adminDashboard.totalDevices"
                        width: parent.width
                        iconName: "devices"
                        label: "Total Devices"
                        value: dashboardState.deviceCount
                    }
                    DashboardSummaryCard {
                        objectName: "adminDashboard.totalElectricians"
                        width: parent.width
                        iconName: "group"
                        label: "Total Electricians"
                        value: dashboardState.electricianTotal
                        containerColor: Theme.secondaryContainer
                        contentColor: Theme.onSecondaryContainer
                    }
                }
            }
            PullToRefresh {
                objectName: "adminDashboard.refresh"
                target: list
                onRefresh: dashboardState.loadData()
            }
        }
    }
}
