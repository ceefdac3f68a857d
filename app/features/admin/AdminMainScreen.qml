import QtQuick
import Draviks.Material
import Draviks.Admin

// The admin console: Dashboard, Devices, Users and Profile behind the navigation bar. Only
// the selected tab's page exists: switching builds it anew.
Item {
    id: screen
    objectName: "adminMainScreen"

    // This page's place in the navigator's stack, to know when it is on top.
    property int stackDepth: 0

    AdminMainScreenState { id: consoleState }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    Loader {
        id: body
        objectName: "adminMainScreen.body"
        anchors.top: parent.top
        anchors.bottom: navigation.top
        width: parent.width
        source: consoleState.currentScreen
    }

    NavigationBar {
        id: navigation
        objectName: "adminMainScreen.navigation"
        anchors.bottom: parent.bottom
        width: parent.width
        destinations: consoleState.destinations
        currentIndex: consoleState.selectedIndex
        onActivated: (index) => { consoleState.selectedIndex = index }
    }

    // Snack bars float above the navigation bar while this page is on top.
    Binding {
        target: Messenger
        property: "bottomInset"
        value: navigation.height
        when: screen.stackDepth > 0 && Navigator.depth === screen.stackDepth
        restoreMode: Binding.RestoreBindingOrValue
    }

    Component.onCompleted: stackDepth = Navigator.depth
}
