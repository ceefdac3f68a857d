import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// The Material 3 slider: a 4-unit track, primary on the active side, a 20-unit primary
// handle, tick marks when stepped, and a value indicator over the handle while dragged
// (text from `valueText`).
T.Slider {
    id: control

    property string valueText: Math.round(value).toString()
    property bool showValueIndicator: true
    readonly property int tickCount: stepSize > 0 ? Math.round((to - from) / stepSize) + 1 : 0
    readonly property color disabledColor: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)

    implicitWidth: 200
    implicitHeight: 48
    leftPadding: 12
    rightPadding: 12
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    // The range under the names that a reader's value interface asks for.
    readonly property real minimumValue: from
    readonly property real maximumValue: to
    Accessible.onIncreaseAction: stepBy(1)
    Accessible.onDecreaseAction: stepBy(-1)
    // One step up or down, reported as a move like a drag.
    function stepBy(direction) {
        if (!enabled)
            return
        if (direction > 0)
            increase()
        else
            decrease()
        moved()
    }

    background: Item {
        x: control.leftPadding
        y: (control.height - height) / 2
        width: control.availableWidth
        height: 4

        Rectangle {
            anchors.fill: parent
            radius: 2
            color: control.enabled ? Theme.surfaceContainerHighest : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
        }
        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: control.enabled ? Theme.primary : control.disabledColor
        }
        Repeater {
            model: control.tickCount
            Rectangle {
                readonly property real position: index / (control.tickCount - 1)
                x: position * (parent.width - 2) 
                y: 0
                width: 2
                height: 2
                radius: 1
                anchors.verticalCenter: parent.verticalCenter
                color: position <= control.visualPosition
                       ? Qt.rgba(Theme.onPrimary.r, Theme.onPrimary.g, Theme.onPrimary.b, 0.38)
                       : Qt.rgba(Theme.onSurfaceVariant.r, Theme.onSurfaceVariant.g, Theme.onSurfaceVariant.b, 0.38)
            }
        }
    }

    handle: Item {
        x: control.leftPadding + control.visualPosition * control.availableWidth - width / 2
        y: (control.height - height) / 2
        width: 20
        height: 20

        Rectangle {
            anchors.centerIn: parent
            width: 40
            height: 40
            radius: 20
            color: Theme.primary
            opacity: control.pressed ? 0.10 : control.hovered || control.visualFocus ? 0.08 : 0
        }
        FocusRing {
            anchors.fill: undefined
            anchors.centerIn: parent
            width: 40
            height: 40
            shown: control.visualFocus
            shapeRadius: 20
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: control.enabled ? Theme.primary : control.disabledColor
        }

        // The value indicator: a rounded bubble above the handle while dragging.
        Item {
            visible: control.showValueIndicator
            opacity: control.pressed ? 1 : 0
            scale: control.pressed ? 1 : 0.5
            transformOrigin: Item.Bottom
            Behavior on opacity { NumberAnimation { duration: 120 } }
            Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.top
            anchors.bottomMargin: 8
            width: Math.max(28, bubbleText.implicitWidth + 16)
            height: 28
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: Theme.primary
            }
            StyledText {
                id: bubbleText
                Accessible.ignored: true
                anchors.centerIn: parent
                text: control.valueText
                textStyle: Theme.labelMedium
                color: Theme.onPrimary
            }
        }
    }
}
