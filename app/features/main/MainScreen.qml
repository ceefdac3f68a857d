import QtQuick
import Draviks.Material
import Draviks.Main

// The four tabs of a signed-in user behind the navigation bar. Only the selected tab's
// screen exists: switching builds it anew.
Item {
    id: screen
    objectName: "mainScreen"

    // The page's focus goes to the selected tab, whether or not the tab has loaded: its
    // first control would come and go with its data (after sign-in and after the tour).
    readonly property Item firstControl: navigation.selectedDestination
    // This page's place in the navigator's stack, to know when it is on top.
    property int stackDepth: 0

    MainScreenState { id: mainState }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    Loader {
        id: body
        objectName: "mainScreen.body"
        anchors.top: parent.top
        anchors.bottom: navigation.top
        width: parent.width
        source: mainState.currentScreen
        onLoaded: {
            if (item.tabTitle !== undefined)
                item.tabTitle = mainState.currentTitle
        }
    }

    NavigationBar {
        id: navigation
        objectName: "mainScreen.navigation"
        anchors.bottom: parent.bottom
        width: parent.width
        destinations: mainState.destinations
        currentIndex: mainState.selectedIndex
        onActivated: (index) => { mainState.selectedIndex = index }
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
