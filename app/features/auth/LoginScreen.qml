import QtQuick
import Draviks.Material
import Draviks.Auth

// Sign-in: e-mail and password, "Sign In", and the way to registration.
AuthPage {
    id: screen
    objectName: "loginScreen"

    readonly property alias screenState: loginState

    title: "Welcome Back"
    subtitle: "Sign in to continue"
    errorMessage: loginState.errorMessage
    networkError: loginState.errorIsNetwork

    LoginScreenState {
        id: loginState
    }

    overlay: IconButton {
        objectName: "serverSetupButton"
        visible: loginState.serverSetupAvailable
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        iconName: "dns"
        iconColor: Theme.onSurfaceVariant
        toolTip: "Server Setup"
        enabled: !loginState.loading
        onClicked: loginState.openServerSetup()
    }

    TextField {
        id: emailField
        objectName: "emailField"
        width: parent.width
        label: "Email"
        leadingIcon: "mail"
        cornerRadius: 12
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        errorText: loginState.emailError
        focus: true
        onTextChanged: loginState.email = text
        onAccepted: passwordField.forceActiveFocus()
    }

    TextField {
        id: passwordField
        objectName: "passwordField"
        width: parent.width
        label: "Password"
        leadingIcon: "lock"
        cornerRadius: 12
        obscured: loginState.passwordHidden
        trailingIcon: loginState.passwordHidden ? "visibility" : "visibility_off"
        trailingName: loginState.passwordHidden ? "Show password" : "Hide password"
        errorText: loginState.passwordError
        onTextChanged: loginState.password = text
        onTrailingClicked: loginState.togglePasswordHidden()
        onAccepted: loginState.login()
    }

    Item { width: 1; height: 8 }

    BusyButton {
        objectName: "signInButton"
        width: parent.width
        text: "Sign In"
        busy: loginState.loading
        onClicked: loginState.login()
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4

        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Don't have an account?"
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
        TextButton {
            objectName: "signUpButton"
            anchors.verticalCenter: parent.verticalCenter
            text: "Sign Up"
            enabled: !loginState.loading
            onClicked: loginState.openRegister()
        }
    }
}
