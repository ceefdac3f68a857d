import QtQuick
import Draviks.Material

// Stands in for the admin console until it is built: a page with its name only.
Rectangle {
    objectName: "adminMainScreen"
    color: Theme.surface

    TopAppBar {
        id: bar
        width: parent.width
        title: "AdminMainScreen"
    }
}
