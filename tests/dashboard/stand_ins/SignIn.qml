import QtQuick
import Draviks.Material

// Stands in for the sign-in page: its password field has the focus as the user signs in.
Item {
    objectName: "standIn.signIn"
    TextField {
        objectName: "standIn.password"
        width: 280
        focus: true
        Component.onCompleted: forceActiveFocus()
    }
}
