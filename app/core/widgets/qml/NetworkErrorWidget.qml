import QtQuick

// The full-area view of a failed load: the error state with the wifi-off icon. The screen
// gives the title ("No Internet Connection" for a network error) and the message; without
// a message it reads "Please check your internet connection and try again.".
//
// The screen's state, when given, offers signing in again for an ended session; with
// offersLogout the same way out is offered, as "Logout", whatever failed.
ExpressiveErrorState {
    id: widget

    property string errorMessage: ""
    property var screenState: null
    property bool offersLogout: false
    readonly property bool signInOffered: screenState !== null && screenState.offersSignIn(errorMessage)

    message: errorMessage !== "" ? errorMessage : "Please check your internet connection and try again."
    secondaryText: signInOffered ? "Sign In Again" : (offersLogout && screenState !== null ? "Logout" : "")
    onSecondary: () => widget.screenState.signInAgain()
    iconName: "wifi_off"
    icon: 0
}
