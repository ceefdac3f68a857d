import QtQuick
import Draviks.Material

// One route of the NavigatorHost's stack: holds the page and moves it as the route's
// transition value `progress` runs (0 off screen, 1 shown). The newest route takes the
// keyboard focus from the one below and hands it to the page's `firstControl` when it names
// one, else to its first field or control, with its ring, unless the page chose one. A
// reader hears a newly shown page by its title (a top app bar names its page) as the focus
// enters it: a focus change is what Orca still speaks while a new page's flood of events
// comes in, and it drops any other notice.
FocusScope {
    id: frame
    focus: true
    property string title: ""
    Accessible.role: Accessible.Pane
    Accessible.name: title

    // Once the navigator has recorded the page: until then its back control is not shown.
    onActiveFocusChanged: if (activeFocus) Qt.callLater(frame.focusFirstControl)
    function focusFirstControl() {
        if (frame.Window.activeFocusItem !== frame)
            return
        if (page && page.firstControl)
            page.firstControl.forceActiveFocus(Qt.TabFocusReason)
        else
            FocusChain.moveWithin(frame, true)
    }

    property var pageComponent
    property var pageProperties: ({})
    property int motion: 0
    property real progress: 1
    property bool reverse: false
    property Item page: null
    // What had the keyboard focus when the next page was opened over this one: it gets the
    // focus back when that page goes.
    property Item returnFocus: null

    readonly property point offset: M3MotionTheme.offset(motion, progress, reverse)
    transform: Translate {
        x: frame.offset.x * frame.width
        y: frame.offset.y * frame.height
    }
    opacity: M3MotionTheme.opacity(progress)

    Component.onCompleted: {
        const source = pageComponent
        const component = (source && source.createObject !== undefined) ? source : Qt.createComponent(source)
        if (component.status === Component.Error) {
            console.warn(component.errorString())
            return
        }
        page = component.createObject(frame, pageProperties)
        if (page)
            page.anchors.fill = frame
    }
}
