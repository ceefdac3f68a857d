import QtQuick
import Draviks.Material
import Draviks.Tutorial

// The tour as a see-through layer over the window's pages: the screen below stays visible
// behind a black barrier at 65 %, taps on the barrier do nothing, and the layer fades in and
// out (ease in-out). Escape leaves without completing the tour.
FocusScope {
    id: route
    objectName: "tutorialRoute"

    // Emitted once the layer has faded out after the tour closed.
    signal dismissed()

    property Item previousFocus: null
    readonly property bool closing: flow.state.closed

    anchors.fill: parent
    z: 1000
    opacity: 0
    focus: true
    readonly property string stepTitle: flow.state.steps[flow.state.currentStep] ? flow.state.steps[flow.state.currentStep].title : ""
    // A reader meets the tour as a dialog that says its step, and is told of each new step.
    Accessible.role: Accessible.Dialog
    Accessible.name: "Owner walkthrough"
    Accessible.description: stepTitle

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.65
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => { wheel.accepted = true }
    }

    Announcement {
        text: route.closing ? "" : route.stepTitle
    }

    OwnerTutorialFlow {
        id: flow
        anchors.fill: parent
        enabled: !route.closing
    }

    NumberAnimation {
        id: fadeIn
        target: route
        property: "opacity"
        to: 1
        duration: 300
        easing.type: Easing.InOutQuad
    }
    NumberAnimation {
        id: fadeOut
        target: route
        property: "opacity"
        to: 0
        duration: 300
        easing.type: Easing.InOutQuad
        onFinished: {
            // Back to what had the focus, else (it went with the sign-in page) to the top
            // page, which hands it on as a page that is shown does.
            const page = Navigator.topRouteFrame()
            if (route.previousFocus && route.previousFocus.visible)
                route.previousFocus.forceActiveFocus(Qt.TabFocusReason)
            else if (page)
                page.forceActiveFocus(Qt.TabFocusReason)
            else
                FocusChain.moveWithin(route.parent, true)
            route.dismissed()
        }
    }

    Component.onDestruction: FocusChain.release(route)
    onClosingChanged: {
        if (closing) {
            FocusChain.release(route)
            fadeIn.stop()
            fadeOut.start()
        }
    }

    Keys.onEscapePressed: flow.state.leave()

    Component.onCompleted: {
        previousFocus = Window.activeFocusItem
        forceActiveFocus()
        // Tab goes round the tour's controls; the page behind takes no focus.
        FocusChain.trap(route)
        FocusChain.moveWithin(route, true)
        fadeIn.start()
    }
}
