import QtQuick
import Draviks.Material
import Draviks.Profile

// The profile editor: personal information, an optional password change, and saving.
Item {
    id: screen
    objectName: "editProfileScreen"

    property var profile: null

    EditProfileScreenState {
        id: editState
        profile: screen.profile
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "editProfile.bar"
        z: 1
        width: parent.width
        title: "Edit Profile"
        scrolledUnder: form.contentY > 0

        Item {
            width: Math.max(saveButton.implicitWidth, 48)
            height: 48
            TextButton {
                id: saveButton
                objectName: "editProfile.save"
                anchors.centerIn: parent
                visible: !editState.loading
                text: "Save"
                onClicked: editState.save()
            }
            CircularProgressIndicator {
                objectName: "editProfile.saving"
                anchors.centerIn: parent
                visible: editState.loading
                diameter: 20
                strokeWidth: 2
            }
        }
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
            width: Math.min(form.width, 760)
            topPadding: 16
            bottomPadding: 24
            spacing: 0

            StyledText {
                x: 16
                text: "Personal Information"
                textStyle: Theme.titleLarge
                weight: 700
                color: Theme.onSurface
                bottomPadding: 4
            }
            Card {
                width: parent.width
                contentPadding: 16
                Column {
                    width: parent.width
                    spacing: 16
                    TextField {
                        objectName: "editProfile.name"
                        width: parent.width
                        label: "Name"
                        hint: "Enter your full name"
                        leadingIcon: "person"
                        text: editState.name
                        errorText: editState.errors.name || ""
                        onEdited: editState.name = text
                    }
                    TextField {
                        objectName: "editProfile.email"
                        width: parent.width
                        label: "Email"
                        hint: "Enter your email address"
                        leadingIcon: "mail"
                        inputMethodHints: Qt.ImhEmailCharactersOnly
                        text: editState.email
                        errorText: editState.errors.email || ""
                        onEdited: editState.email = text
                    }
                    TextField {
                        objectName: "editProfile.username"
                        width: parent.width
                        label: "Username"
                        hint: "Enter your username"
                        leadingIcon: "alternate_email"
                        text: editState.username
                        errorText: editState.errors.username || ""
                        onEdited: editState.username = text
                    }
                    TextField {
                        objectName: "editProfile.mobile"
                        width: parent.width
                        label: "Mobile"
                        hint: "Enter your mobile number"
                        leadingIcon: "phone"
                        inputMethodHints: Qt.ImhDialableCharactersOnly
                        text: editState.mobile
                        errorText: editState.errors.mobile || ""
                        onEdited: editState.mobile = text
                    }
                }
            }

            Item {
                width: parent.width
                height: 64
                StyledText {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Change Password"
                    textStyle: Theme.titleLarge
                    weight: 700
                    color: Theme.onSurface
                }
                Switch {
                    objectName: "editProfile.changePassword"
                    Accessible.name: "Change Password"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    checked: editState.changePassword
                    onToggled: editState.changePassword = checked
                }
            }

            Card {
                visible: editState.changePassword
                width: parent.width
                contentPadding: 16
                Column {
                    width: parent.width
                    spacing: 16
                    TextField {
                        objectName: "editProfile.currentPassword"
                        width: parent.width
                        label: "Current Password"
                        hint: "Enter your current password"
                        leadingIcon: "lock"
                        obscured: editState.currentPasswordHidden
                        trailingIcon: editState.currentPasswordHidden ? "visibility" : "visibility_off"
                        trailingName: editState.currentPasswordHidden ? "Show password" : "Hide password"
                        text: editState.currentPassword
                        errorText: editState.errors.currentPassword || ""
                        onEdited: editState.currentPassword = text
                        onTrailingClicked: editState.currentPasswordHidden = !editState.currentPasswordHidden
                    }
                    TextField {
                        objectName: "editProfile.newPassword"
                        width: parent.width
                        label: "New Password"
                        hint: "Enter your new password"
                        leadingIcon: "lock_reset"
                        obscured: editState.newPasswordHidden
                        trailingIcon: editState.newPasswordHidden ? "visibility" : "visibility_off"
                        trailingName: editState.newPasswordHidden ? "Show password" : "Hide password"
                        text: editState.newPassword
                        errorText: editState.errors.newPassword || ""
                        onEdited: editState.newPassword = text
                        onTrailingClicked: editState.newPasswordHidden = !editState.newPasswordHidden
                    }
                    TextField {
                        objectName: "editProfile.confirmPassword"
                        width: parent.width
                        label: "Confirm New Password"
                        hint: "Confirm your new password"
                        leadingIcon: "lock_reset"
                        obscured: editState.confirmPasswordHidden
                        trailingIcon: editState.confirmPasswordHidden ? "visibility" : "visibility_off"
                        trailingName: editState.confirmPasswordHidden ? "Show password" : "Hide password"
                        text: editState.confirmPassword
                        errorText: editState.errors.confirmPassword || ""
                        onEdited: editState.confirmPassword = text
                        onTrailingClicked: editState.confirmPasswordHidden = !editState.confirmPasswordHidden
                    }
                }
            }

            Item { width: 1; height: 16 }
            FilledButton {
                id: saveChanges
                objectName: "editProfile.saveChanges"
                x: 16
                width: parent.width - 32
                implicitHeight: 56
                enabled: !editState.loading
                text: "Save Changes"
                onClicked: editState.save()
                contentItem: Item {
                    StyledText {
                        anchors.centerIn: parent
                        visible: !editState.loading
                        text: saveChanges.text
                        textStyle: Theme.labelLarge
                        font.pixelSize: 16
                        weight: 700
                        color: saveChanges.shownContentColor
                    }
                    CircularProgressIndicator {
                        anchors.centerIn: parent
                        visible: editState.loading
                        diameter: 20
                        strokeWidth: 2
                        color: "white"
                    }
                }
            }
        }
    }
}
