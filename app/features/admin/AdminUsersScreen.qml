import QtQuick
import Draviks.Material
import Draviks.Widgets
import Draviks.Admin

// The console's list of every user with the number of devices each owns.
Item {
    id: screen
    objectName: "adminUsers"

    AdminUsersScreenState { id: usersState }

    TopAppBar {
        id: bar
        z: 1
        width: parent.width
        title: "All Users"
        automaticallyImplyLeading: false
    }

    Loader {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        sourceComponent: usersState.loading ? loadingView
                       : usersState.hasError ? errorView
                       : usersState.userCards.count === 0 ? emptyView : listView
    }

    Component {
        id: loadingView
        Item {
            ExpressiveLoadingIndicator {
                objectName: "adminUsers.loading"
                anchors.centerIn: parent
                message: "Loading users..."
            }
        }
    }

    Component {
        id: errorView
        AdminLoadError {
            objectName: "adminUsers.error"
            title: usersState.errorTitle
            message: usersState.errorMessage
            screenState: usersState
            onRetry: usersState.loadData()
        }
    }

    Component {
        id: emptyView
        Item {
            Column {
                objectName: "adminUsers.empty"
                anchors.centerIn: parent
                spacing: 16
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "group"
                    size: 64
                    color: Theme.onSurfaceVariant
                }
                StyledText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "No users found"
                    textStyle: Theme.titleMedium
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }

    Component {
        id: listView
        Item {
            ModelList {
                id: list
                objectName: "adminUsers.list"
                ScrollBar.vertical: ScrollBar {}
                anchors.fill: parent
                flickableDirection: Flickable.VerticalFlick
                topMargin: 8
                bottomMargin: 8
                clip: true
                model: usersState.userCards
                // Cards scrolled away are kept and given the rows that come into view.
                reuseItems: true
                delegate: AdminUserCard {
                    required property var model
                    required property int index
                    objectName: "adminUsers.user." + index
                    x: (list.width - width) / 2
                    width: Math.min(list.width, 760)
                    name: model.name
                    email: model.email
                    devices: model.devices
                }
            }
            PullToRefresh {
                objectName: "adminUsers.refresh"
                target: list
                onRefresh: usersState.loadData()
            }
        }
    }
}
