import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// The Material 3 radio button: a 20-unit ring, a 10-unit primary dot when selected.
T.RadioButton {
    id: control

    implicitWidth: Math.max(48, 48 + (text !== "" ? implicitContentWidth + spacing : 0))
    implicitHeight: 48
    padding: 0
    spacing: 4
    hoverEnabled: true
    // One of a group laid out apart (as `Pressable.grouped`): only the `tabStop` one is in the
    // Tab order, and the arrows move along the group and choose, as a desktop's radio buttons do.
    property bool grouped: false
    property bool tabStop: true
    readonly property bool choosesOnArrow: true
    // Also a stop while focused, so that Tab goes on from it (see Pressable).
    focusPolicy: grouped && !tabStop && !activeFocus ? Qt.ClickFocus : Qt.StrongFocus
    Keys.onReturnPressed: choose()
    Keys.onEnterPressed: choose()
    Keys.onUpPressed: (event) => event.accepted = FocusChain.arrowTo(control, -1) || grouped
    Keys.onLeftPressed: (event) => event.accepted = FocusChain.arrowTo(control, -1) || grouped
    Keys.onDownPressed: (event) => event.accepted = FocusChain.arrowTo(control, 1) || grouped
    Keys.onRightPressed: (event) => event.accepted = FocusChain.arrowTo(control, 1) || grouped
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: choose()
    Accessible.onToggleAction: choose()
    // A chosen radio button stays chosen.
    function choose() {
        if (!control.enabled || control.checked)
            return
        control.toggle()
        control.toggled()
        control.clicked()
    }

    readonly property color disabledColor: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)

    indicator: Item {
        implicitWidth: 48
        implicitHeight: 48
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            anchors.centerIn: parent
            width: 40
            height: 40
            radius: 20
            color: control.checked ? Theme.primary : Theme.onSurface
            opacity: control.pressed ? 0.10 : control.hovered || control.visualFocus ? 0.08 : 0
        }
        // Beside the layer, not in it: the layer's opacity would fade the ring too.
        FocusRing {
            anchors.fill: undefined
            anchors.centerIn: parent
            width: 40
            height: 40
            shown: control.visualFocus
            shapeRadius: 20
        }
        Rectangle {
            anchors.centerIn: parent
            width: 20
            height: 20
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: !control.enabled ? control.disabledColor : control.checked ? Theme.primary : Theme.onSurfaceVariant
            Rectangle {
                anchors.centerIn: parent
                width: control.checked ? 10 : 0
                height: width
                radius: width / 2
                color: control.enabled ? Theme.primary : control.disabledColor
                Behavior on width { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
            }
        }
    }

    contentItem: StyledText {
        Accessible.ignored: true
        leftPadding: 48 + control.spacing
        visible: control.text !== ""
        text: control.text
        textStyle: Theme.bodyLarge
        color: control.enabled ? Theme.onSurface : control.disabledColor
    }
}
