import QtQuick
import Qt5Compat.GraphicalEffects
import Draviks.Material

// The hover, focus and press overlay of an interactive surface, with a ripple that grows
// from the press point. Fills its parent; `color` is the content colour of the surface.
Item {
    id: layerRoot
    property color color: Theme.onSurface
    property real radius: 0
    property bool hovered: false
    property bool pressed: false
    property bool focused: false
    property point pressPoint: Qt.point(width / 2, height / 2)

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        radius: layerRoot.radius
        color: layerRoot.color
        opacity: layerRoot.pressed ? 0.10 : layerRoot.focused ? 0.10 : layerRoot.hovered ? 0.08 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }

    Item {
        id: rippleArea
        anchors.fill: parent
        clip: true
        layer.enabled: ripple.opacity > 0 && layerRoot.radius > 0
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: rippleArea.width
                height: rippleArea.height
                radius: layerRoot.radius
            }
        }

        Rectangle {
            id: ripple
            property real reach: Math.sqrt(layerRoot.width * layerRoot.width + layerRoot.height * layerRoot.height)
            property real size: 0
            x: layerRoot.pressPoint.x - size / 2
            y: layerRoot.pressPoint.y - size / 2
            width: size
            height: size
            radius: size / 2
            color: layerRoot.color
            opacity: 0
        }
    }

    FocusRing {
        shown: layerRoot.focused
        shapeRadius: layerRoot.radius
    }

    ParallelAnimation {
        id: grow
        NumberAnimation { target: ripple; property: "size"; from: 0; to: ripple.reach * 2; duration: 450; easing.type: Easing.OutCubic }
        NumberAnimation { target: ripple; property: "opacity"; from: 0.12; to: 0.12; duration: 0 }
    }
    NumberAnimation { id: fade; target: ripple; property: "opacity"; to: 0; duration: 300 }

    onPressedChanged: {
        if (pressed) {
            fade.stop()
            grow.restart()
        } else {
            fade.restart()
        }
    }
}
