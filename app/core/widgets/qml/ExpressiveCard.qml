import QtQuick
import Draviks.Material

// The theme's card that shrinks to 98 % while pressed (200 ms, decelerate curve) and
// gives a light haptic on press. With `onTap` (a function) it calls it on release inside
// the card; without one it takes no pointer input at all.
Card {
    id: card

    property var onTap: null
    // The press controller's value: 0 at rest, 1 fully pressed.
    property real _controller: 0
    readonly property real _scaleAnimation: 1.0 - 0.02 * Curves.decelerate(_controller)
    readonly property bool pressed: area.pressed

    scale: _scaleAnimation
    readonly property bool _tappable: typeof onTap === "function"
    focusPolicy: _tappable ? Qt.StrongFocus : Qt.NoFocus
    // A card that acts answers a reader's press; its owner names it. (Its role stays the
    // generic one that Qt gives every control.) A plain one is only a frame.
    Accessible.ignored: !_tappable
    Accessible.onPressAction: if (_tappable) { _handleTapDown(); _handleTapUp() }
    Keys.onPressed: (event) => {
        if (!card._tappable || event.isAutoRepeat)
            return
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            card._handleTapDown()
            card._handleTapUp()
        }
    }

    FocusRing {
        parent: card.background
        shown: card.visualFocus
        shapeRadius: card.cornerRadius
    }

    NumberAnimation {
        id: forward
        target: card
        property: "_controller"
        to: 1
        duration: 200 * (1 - card._controller)
    }
    NumberAnimation {
        id: back
        target: card
        property: "_controller"
        to: 0
        duration: 200 * card._controller
    }

    function _handleTapDown() {
        back.stop()
        forward.restart()
        Haptics.lightImpact()
    }
    function _handleTapUp() {
        forward.stop()
        back.restart()
        onTap()
    }
    function _handleTapCancel() {
        forward.stop()
        back.restart()
    }

    MouseArea {
        id: area
        parent: card
        anchors.fill: parent
        anchors.leftMargin: card.leftInset
        anchors.rightMargin: card.rightInset
        anchors.topMargin: card.topInset
        anchors.bottomMargin: card.bottomInset
        z: 1
        enabled: card._tappable
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        propagateComposedEvents: false
        onPressed: card._handleTapDown()
        onReleased: (mouse) => {
            if (containsMouse)
                card._handleTapUp()
            else
                card._handleTapCancel()
        }
        onCanceled: card._handleTapCancel()
    }
}
