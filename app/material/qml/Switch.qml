import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// The Material 3 switch: a 52 by 32 track; the thumb grows from 16 to 24 when on (28 while
// pressed). Primary when selected.
T.Switch {
    id: control

    implicitWidth: Math.max(52 + 8, implicitContentWidth + leftPadding + rightPadding + (text !== "" ? 60 : 0))
    implicitHeight: 48
    padding: 4
    spacing: 12
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: toggleByKey()
    Keys.onEnterPressed: toggleByKey()
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: if (enabled) toggleByKey()
    Accessible.onToggleAction: if (enabled) toggleByKey()
    function toggleByKey() {
        control.toggle()
        control.toggled()
        control.clicked()
    }

    readonly property color disabledColor: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)

    indicator: Rectangle {
        id: track
        x: control.text !== "" ? control.width - width - control.rightPadding : (control.width - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        width: 52
        height: 32
        radius: 16
        opacity: control.enabled ? 1 : 0.38
        color: control.checked ? Theme.primary : Theme.surfaceContainerHighest
        border.width: control.checked ? 0 : 2
        border.color: Theme.outline
        Behavior on color { ColorAnimation { duration: 150 } }

        FocusRing {
            shown: control.visualFocus
            shapeRadius: 16
        }

        Rectangle {
            id: halo
            width: 40
            height: 40
            radius: 20
            anchors.centerIn: thumb
            color: control.checked ? Theme.primary : Theme.onSurface
            opacity: control.pressed ? 0.10 : control.hovered ? 0.08 : 0
        }

        Rectangle {
            id: thumb
            property real size: control.pressed ? 28 : control.checked ? 24 : 16
            width: size
            height: size
            radius: size / 2
            anchors.verticalCenter: parent.verticalCenter
            x: control.checked ? parent.width - 4 - size : (control.pressed ? 2 : 8)
            color: control.checked ? (control.pressed || control.hovered ? Theme.primaryContainer : Theme.onPrimary)
                                   : (control.pressed || control.hovered ? Theme.onSurfaceVariant : Theme.outline)
            Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutBack; easing.overshoot: 1.2 } }
            Behavior on size { NumberAnimation { duration: 150 } }
            Behavior on color { ColorAnimation { duration: 150 } }
        }
    }

    contentItem: StyledText {
        Accessible.ignored: true
        visible: control.text !== ""
        leftPadding: 0
        rightPadding: 64
        text: control.text
        textStyle: Theme.bodyLarge
        color: control.enabled ? Theme.onSurface : control.disabledColor
    }

}
