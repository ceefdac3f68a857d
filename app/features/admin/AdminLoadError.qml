import QtQuick
import Draviks.Material

// A failed load of the devices or users tab: the error icon, the title, the message and
// "Retry"; for an ended session also "Sign In Again", through the tab's state.
Item {
    id: view
    property string title: ""
    property string message: ""
    property var screenState: null
    readonly property bool signInOffered: screenState !== null && screenState.offersSignIn(message)
    signal retry()

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 16
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error"
            size: 64
            color: Theme.error
        }
        StyledText {
            objectName: view.objectName !== "" ? view.objectName + ".title" : ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: view.title
            textStyle: Theme.titleLarge
            color: Theme.onSurface
        }
        StyledText {
            objectName: view.objectName !== "" ? view.objectName + ".message" : ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: view.message
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
        FilledButton {
            objectName: view.objectName !== "" ? view.objectName + ".retry" : ""
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Retry"
            onClicked: view.retry()
        }
        TextButton {
            objectName: view.objectName !== "" ? view.objectName + ".signIn" : ""
            anchors.horizontalCenter: parent.horizontalCenter
            visible: view.signInOffered
            text: "Sign In Again"
            onClicked: view.screenState.signInAgain()
        }
    }
}
