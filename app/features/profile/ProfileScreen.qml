import QtQuick
import Draviks.Material
import Draviks.Widgets
import Draviks.Profile

// The profile tab: the user's card, settings, integrations, account and about.
Item {
    id: screen
    objectName: "profileScreen"

    ProfileScreenState { id: profileState }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    Loader {
        anchors.fill: parent
        sourceComponent: profileState.loading ? loadingView : profileState.hasError ? errorView : loadedView
    }

    Component {
        id: loadingView
        NetworkAwareLoadingWidget {
            objectName: "profile.loading"
            message: "Loading profile..."
        }
    }

    Component {
        id: errorView
        Item {
            TopAppBar {
                id: errorBar
                width: parent.width
                title: "Profile"
                color: "transparent"
                automaticallyImplyLeading: false
            }
            NetworkErrorWidget {
                objectName: "profile.error"
                anchors.top: errorBar.bottom
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 24
                title: profileState.errorTitle
                errorMessage: profileState.errorMessage
                onRetry: () => profileState.loadUserProfile()
                screenState: profileState
                offersLogout: true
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
                title: "Profile"
                automaticallyImplyLeading: false
                scrolledUnder: list.contentY > 0
            }
            Flickable {
                id: list
                objectName: "profile.list"
                ScrollBar.vertical: ScrollBar {}
                anchors.top: bar.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                contentHeight: content.implicitHeight + 24
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Column {
                    id: content
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(list.width, 760)
                    spacing: 0

                    Card {
                        width: parent.width
                        Column {
                            width: parent.width
                            topPadding: 24
                            bottomPadding: 20
                            spacing: 8
                            Avatar {
                                anchors.horizontalCenter: parent.horizontalCenter
                                avatarRadius: 50
                                color: Theme.primary
                                contentColor: Theme.onPrimary
                                iconName: "person"
                            }
                            Item { width: 1; height: 8 }
                            StyledText {
                                objectName: "profile.name"
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: profileState.name
                                textStyle: Theme.headlineSmall
                                color: Theme.onSurface
                            }
                            StyledText {
                                objectName: "profile.email"
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: profileState.email
                                textStyle: Theme.bodyMedium
                                color: Theme.onSurfaceVariant
                            }
                            Item { width: 1; height: 4 }
                            FilledButton {
                                objectName: "profile.editProfile"
                                anchors.horizontalCenter: parent.horizontalCenter
                                iconName: "edit"
                                text: "Edit Profile"
                                onClicked: profileState.editProfile()
                                Component.onCompleted: {
                                    if (profileState.editTakesFocus) {
                                        profileState.editFocusTaken()
                                        forceActiveFocus(Qt.TabFocusReason)
                                    }
                                }
                            }
                        }
                    }

                    SectionHeading { text: "Settings" }
                    Card {
                        width: parent.width
                        Column {
                            width: parent.width
                            topPadding: 4
                            bottomPadding: 4
                            SettingsTile {
                                objectName: "profile.myUnits"
                                width: parent.width
                                iconName: "location_on"
                                title: "My Units"
                                subtitle: "Manage your properties and locations"
                                tappable: true
                                onTapped: profileState.openUnits()
                            }
                            Divider { width: parent.width }
                            SettingsTile {
                                width: parent.width
                                iconName: "notifications"
                                title: "Notifications"
                                subtitle: "Configure notification preferences"
                                tappable: true
                            }
                            Divider { width: parent.width }
                            SettingsTile {
                                width: parent.width
                                iconName: "language"
                                title: "Language"
                                subtitle: "English (US)"
                                tappable: true
                            }
                            Divider { width: parent.width }
                            SettingsTile {
                                objectName: "profile.darkMode"
                                width: parent.width
                                iconName: profileState.darkMode ? "dark_mode" : "light_mode"
                                title: "Dark Mode"
                                trailing: Component {
                                    Switch {
                                        objectName: "profile.darkModeSwitch"
                                        Accessible.name: "Dark Mode"
                                        checked: profileState.darkMode
                                        onToggled: {
                                            profileState.toggleDarkMode()
                                            checked = Qt.binding(() => profileState.darkMode)
                                        }
                                    }
                                }
                            }
                        }
                    }

                    SectionHeading { text: "Integrations" }
                    Card {
                        width: parent.width
                        Column {
                            width: parent.width
                            topPadding: 4
                            bottomPadding: 4
                            Repeater {
                                model: profileState.integrationTiles
                                delegate: Column {
                                    required property var modelData
                                    required property int index
                                    width: parent.width
                                    Divider {
                                        visible: index > 0
                                        width: parent.width
                                    }
                                    IntegrationTile {
                                        objectName: "profile.integration." + modelData.key
                                        width: parent.width
                                        logo: modelData.logo
                                        name: modelData.name
                                        status: modelData.status
                                        isConnected: modelData.connected
                                        isComingSoon: modelData.comingSoon
                                        onTapped: profileState.showIntegrationDetails(modelData.key)
                                    }
                                }
                            }
                        }
                    }

                    SectionHeading { text: "Account" }
                    Card {
                        width: parent.width
                        Column {
                            width: parent.width
                            topPadding: 4
                            bottomPadding: 4
                            SettingsTile {
                                width: parent.width
                                iconName: "shield"
                                title: "Security"
                                subtitle: "Password, biometric authentication"
                                tappable: true
                            }
                            Divider { width: parent.width }
                            SettingsTile {
                                width: parent.width
                                iconName: "privacy_tip"
                                title: "Privacy"
                                subtitle: "Privacy settings and data usage"
                                tappable: true
                            }
                            Divider { width: parent.width }
                            SettingsTile {
                                objectName: "profile.logout"
                                width: parent.width
                                iconName: "logout"
                                title: "Logout"
                                titleColor: Theme.error
                                tappable: true
                                onTapped: profileState.logout()
                            }
                        }
                    }

                    SectionHeading { text: "About" }
                    Card {
                        width: parent.width
                        Column {
                            width: parent.width
                            topPadding: 4
                            bottomPadding: 4
                            SettingsTile {
                                objectName: "profile.appGuide"
                                width: parent.width
                                iconName: "rocket_launch"
                                title: "App Guide"
                                subtitle: "Replay tutorial"
                                tappable: true
                                onTapped: profileState.replayOwnerTutorial()
                            }
                            Divider { width: parent.width }
                            SettingsTile {
                                width: parent.width
                                iconName: "info"
                                title: "App Version"
                                subtitle: "1.0.0"
                            }
                            Divider { width: parent.width }
                            SettingsTile {
                                objectName: "profile.terms"
                                width: parent.width
                                iconName: "description"
                                title: "Terms of Service"
                                tappable: true
                                onTapped: profileState.showLegalContent("terms")
                            }
                            Divider { width: parent.width }
                            SettingsTile {
                                objectName: "profile.privacyPolicy"
                                width: parent.width
                                iconName: "policy"
                                title: "Privacy Policy"
                                tappable: true
                                onTapped: profileState.showLegalContent("privacy")
                            }
                        }
                    }
                }
            }
        }
    }
}
