import QtQuick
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

    ShaderEffect {
        id: ripple
        // The ripple's radius grows to the diagonal, so that it covers the surface from any point.
        readonly property real reach: Math.sqrt(width * width + height * height)
        property real radius: 0
        property color color: layerRoot.color
        property size area: Qt.size(width, height)
        property point center: layerRoot.pressPoint
        property real cornerRadius: layerRoot.radius
        anchors.fill: parent
        opacity: 0
        visible: opacity > 0
        fragmentShader: "qrc:/Draviks/Material/shaders/ripple.frag.qsb"
    }

    FocusRing {
        shown: layerRoot.focused
        shapeRadius: layerRoot.radius
    }

    ParallelAnimation {
        id: grow
        NumberAnimation { target: ripple; property: "radius"; from: 0; to: ripple.reach; duration: 450; easing.type: Easing.OutCubic }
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
