import QtQuick

// The full-area view of a failed load: the error state with the wifi-off icon. The screen
// gives the title ("No Internet Connection" for a network error) and the message; without
// a message it reads "Please check your internet connection and try again.".
ExpressiveErrorState {
    property string errorMessage: ""

    message: errorMessage !== "" ? errorMessage : "Please check your internet connection and try again."
    iconName: "wifi_off"
    icon: 0
}
