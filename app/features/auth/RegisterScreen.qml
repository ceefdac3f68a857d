import QtQuick
import Draviks.Material
import Draviks.Auth

// Registration: name, e-mail, password and its confirmation, "Sign Up", and the way back
// to sign-in.
AuthPage {
    id: screen
    objectName: "registerScreen"

    readonly property alias screenState: registerState

    title: "Create Account"
    subtitle: "Sign up to get started"
    errorMessage: registerState.errorMessage
    networkError: registerState.errorIsNetwork

    RegisterScreenState {
        id: registerState
    }

    TextField {
        id: nameField
        objectName: "nameField"
        width: parent.width
        label: "Full Name"
        leadingIcon: "person"
        cornerRadius: 12
        errorText: registerState.nameError
        focus: true
        onTextChanged: registerState.name = text
        onAccepted: emailField.forceActiveFocus()
    }

    TextField {
        id: emailField
        objectName: "emailField"
        width: parent.width
        label: "Email"
        leadingIcon: "mail"
        cornerRadius: 12
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        errorText: registerState.emailError
        onTextChanged: registerState.email = text
        onAccepted: passwordField.forceActiveFocus()
    }

    TextField {
        id: passwordField
        objectName: "passwordField"
        width: parent.width
        label: "Password"
        leadingIcon: "lock"
        cornerRadius: 12
        obscured: true
        errorText: registerState.passwordError
        onTextChanged: registerState.password = text
        onAccepted: confirmField.forceActiveFocus()
    }

    TextField {
        id: confirmField
        objectName: "confirmPasswordField"
        width: parent.width
        label: "Confirm Password"
        leadingIcon: "lock"
        cornerRadius: 12
        obscured: true
        errorText: registerState.confirmPasswordError
        onTextChanged: registerState.confirmPassword = text
        onAccepted: registerState.signUp()
    }

    Item { width: 1; height: 8 }

    BusyButton {
        objectName: "signUpButton"
        width: parent.width
        text: "Sign Up"
        busy: registerState.loading
        onClicked: registerState.signUp()
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4

        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Already have an account?"
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
        TextButton {
            objectName: "signInButton"
            anchors.verticalCenter: parent.verticalCenter
            text: "Sign In"
            // The page's way back: the back keys press it.
            readonly property bool backControl: true
            onClicked: registerState.openSignIn()
        }
    }
}
