import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// The window's content: the Navigator's pages in a StackView with the theme's page
// transitions (the page beneath never moves), the Messenger's dialogs and sheets above them,
// and its snack bars above those, so that a failure is seen while a modal is open. Escape and Alt+Left that nothing focused took, and the
// mouse's back button, go back (Navigator.back): the top dialog or sheet closes, else the top
// page's shown back control is pressed; a page that shows none stays. Page Down, Page Up, Home
// and End that nothing took scroll the page.
FocusScope {
    id: host
    focus: true

    property int transitionMs: M3MotionTheme.pageDuration
    readonly property alias stack: stack

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    T.StackView {
        id: stack
        objectName: "navigatorStack"
        anchors.fill: parent
        focus: true

        pushEnter: Transition { NumberAnimation { property: "progress"; from: 0; to: 1; duration: host.transitionMs } }
        pushExit: Transition { PauseAnimation { duration: host.transitionMs } }
        // A page whose entrance was cut short by the next push is shown whole again.
        popEnter: Transition { NumberAnimation { property: "progress"; to: 1; duration: 0 } }
        popExit: Transition { NumberAnimation { property: "progress"; from: 1; to: 0; duration: host.transitionMs } }
        replaceEnter: Transition { NumberAnimation { property: "progress"; from: 0; to: 1; duration: host.transitionMs } }
        replaceExit: Transition { PauseAnimation { duration: host.transitionMs } }
    }

    Component {
        id: frameComponent
        PageFrame {}
    }

    // Nothing is shown above the pages at start-up: these hosts are made asynchronously, so
    // that the first frame waits for the pages alone.
    Loader {
        id: modals
        anchors.fill: parent
        z: 5
        asynchronous: true
        source: "ModalHost.qml"
    }
    Loader {
        id: snackBars
        anchors.fill: parent
        z: 6
        asynchronous: true
        source: "SnackBarHost.qml"
    }
    Binding {
        target: snackBars.item
        property: "sheetHeight"
        value: modals.item ? modals.item.topSheetHeight : 0
        when: snackBars.item !== null
    }
    Connections {
        target: modals.item
        // The page takes the focus, so that a reader says which page is shown.
        function onAllClosed() { (stack.currentItem || stack).forceActiveFocus() }
    }
    // Whatever takes the keyboard focus is scrolled into view.
    Connections {
        target: host.Window.window
        function onActiveFocusItemChanged() { FocusChain.reveal(host.Window.activeFocusItem) }
    }

    MouseArea {
        anchors.fill: parent
        z: 10
        acceptedButtons: Qt.BackButton
        onClicked: Navigator.back()
    }

    Keys.onPressed: (event) => {
        const altLeft = event.key === Qt.Key_Left && (event.modifiers & Qt.AltModifier)
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back || altLeft) {
            event.accepted = true
            Navigator.back()
        } else if (event.modifiers === Qt.NoModifier) {
            event.accepted = PageKeys.scroll(host.Window.activeFocusItem, stack.currentItem, event.key)
        }
    }

    // Called by the Navigator.
    function showPage(component, properties, motion, durationMs, keepCount, immediate) {
        host.transitionMs = durationMs
        const frameProperties = { pageComponent: component, pageProperties: properties || {}, motion: motion }
        const operation = immediate ? T.StackView.Immediate : T.StackView.PushTransition
        if (keepCount >= stack.depth) {
            if (stack.currentItem)
                stack.currentItem.returnFocus = host.Window.activeFocusItem
            return stack.push(frameComponent, frameProperties, operation)
        }
        const target = keepCount === 0 ? null : stack.get(keepCount)
        return stack.replace(target, frameComponent, frameProperties,
                             immediate ? T.StackView.Immediate : T.StackView.ReplaceTransition)
    }

    function popPage(motion, durationMs) {
        host.transitionMs = durationMs
        if (stack.currentItem)
            stack.currentItem.reverse = true
        stack.pop()
        // The page below gets its focus back, on the control that had it.
        const below = stack.currentItem
        if (below && below.returnFocus && below.returnFocus.visible && below.returnFocus.enabled)
            below.returnFocus.forceActiveFocus(Qt.TabFocusReason)
        else if (below)
            below.forceActiveFocus()
        return null
    }

    Component.onCompleted: Navigator.attach(host)
}
