import QtQuick
import Draviks.Material

// A surface that a screen draws itself and that acts as a button: in the Tab order, tapped
// by the pointer, Space, Enter and a reader's press, with the kit's hover, press and focus
// layer over its fill. What it shows goes inside as children. One that is not `interactive`
// is only a frame (a row that holds its own switch). A plain item rather than a Qt Quick
// control: a control resets the accessible role it is given, and a tile may be a check
// box or a radio button to a reader. It is its own fill: one item less in a long list's cards.
Rectangle {
    id: control

    property real borderWidth: 0
    property color borderColor: "transparent"
    color: "transparent"
    border.width: borderWidth
    border.color: borderColor
    // The content colour that the hover and press layer is tinted with.
    property color stateColor: Theme.onSurface
    property bool interactive: true
    readonly property bool acting: interactive && enabled
    readonly property bool hovered: area.containsMouse
    readonly property bool pressed: area.pressed || spaceHeld
    // Only the keyboard and code give it the focus (a click does not), so a focused one
    // shows its ring.
    readonly property bool visualFocus: activeFocus
    property bool spaceHeld: false
    // One of a group of choices (chips of one choice, radio cards): only the one that
    // `tabStop` names is in the Tab order, and the arrows move along the group. One that
    // `choosesOnArrow` is pressed as the arrows reach it, as a desktop's radio buttons are
    // chosen; the others wait for Space or Enter.
    property bool grouped: false
    property bool tabStop: true
    property bool choosesOnArrow: false
    signal tapped()

    // A member that the arrows reached keeps a stop while it has the focus: Qt Quick moves
    // the focus from the nearest item that takes Tab, and else from the window's start.
    activeFocusOnTab: acting && (tabStop || activeFocus)
    Accessible.role: Accessible.Button
    Accessible.focusable: acting
    // Connected only where it acts: a reader offers whatever action has a handler, and a frame
    // that only shows something is no button.
    Component.onCompleted: if (interactive) Accessible.pressAction.connect(() => { if (control.acting) control.tapped() })

    // As a button does: Space acts when released, Enter at once.
    Keys.onPressed: (event) => {
        if (!acting)
            return
        if (event.key === Qt.Key_Space) {
            event.accepted = true
            if (!event.isAutoRepeat)
                spaceHeld = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            tapped()
        } else if (grouped && (event.key === Qt.Key_Left || event.key === Qt.Key_Up)) {
            event.accepted = true
            FocusChain.arrowTo(control, -1)
        } else if (grouped && (event.key === Qt.Key_Right || event.key === Qt.Key_Down)) {
            event.accepted = true
            FocusChain.arrowTo(control, 1)
        }
    }
    // What the arrows do to a group's member that `choosesOnArrow`.
    function choose() { tapped() }
    Keys.onReleased: (event) => {
        if (event.key !== Qt.Key_Space || event.isAutoRepeat || !spaceHeld)
            return
        event.accepted = true
        spaceHeld = false
        if (acting)
            tapped()
    }
    onActiveFocusChanged: if (!activeFocus) spaceHeld = false

    StateLayer {
        radius: control.radius
        color: control.stateColor
        hovered: control.acting && control.hovered
        pressed: control.acting && control.pressed
        focused: control.visualFocus
        pressPoint: area.pressed ? Qt.point(area.mouseX, area.mouseY) : Qt.point(width / 2, height / 2)
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: control.acting
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: control.tapped()
    }
}
