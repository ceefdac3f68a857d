import QtQuick
import Draviks.Material

// The hover, focus and press overlay of an interactive surface, with a ripple that grows
// from the press point. Fills its parent; `color` is the content colour of the surface.
// The layer is its own loader: one item less in each of a long list's controls.
Loader {
    id: layerRoot
    property color color: Theme.onSurface
    property real radius: 0
    property bool hovered: false
    property bool pressed: false
    property bool focused: false
    property point pressPoint: Qt.point(width / 2, height / 2)

    anchors.fill: parent

    // Made at the first hover, press or focus, and kept for the fade that follows: a list of
    // cards holds many layers, and most are never touched.
    property bool used: false
    readonly property bool engaged: hovered || pressed || focused
    onEngagedChanged: if (engaged) used = true
    property bool rippling: false
    onPressedChanged: if (pressed) rippling = true

    active: used
    sourceComponent: Item {
        Rectangle {
            anchors.fill: parent
            radius: layerRoot.radius
            color: layerRoot.color
            // From nothing, so that the first hover fades in as every later one does.
            opacity: 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
            Component.onCompleted: opacity = Qt.binding(() => layerRoot.pressed ? 0.10 : layerRoot.focused ? 0.10 : layerRoot.hovered ? 0.08 : 0)
        }

        // The ripple and the focus ring exist only while shown.
        Loader {
            anchors.fill: parent
            active: layerRoot.rippling
            sourceComponent: ShaderEffect {
                id: ripple
                // The ripple's radius grows to the diagonal, so that it covers the surface from any point.
                readonly property real reach: Math.sqrt(width * width + height * height)
                property real radius: 0
                property color color: layerRoot.color
                property color endColor: layerRoot.color
                property size area: Qt.size(width, height)
                property point center: layerRoot.pressPoint
                property real cornerRadius: layerRoot.radius
                opacity: 0.12
                fragmentShader: "qrc:/Draviks/Material/shaders/rounded_surface.frag.qsb"

                NumberAnimation {
                    id: grow
                    target: ripple
                    property: "radius"
                    from: 0
                    to: ripple.reach
                    duration: 450
                    easing.type: Easing.OutCubic
                }
                NumberAnimation {
                    id: fade
                    target: ripple
                    property: "opacity"
                    to: 0
                    duration: 300
                    onFinished: if (!layerRoot.pressed) layerRoot.rippling = false
                }
                Connections {
                    target: layerRoot
                    function onPressedChanged() {
                        if (layerRoot.pressed) {
                            fade.stop()
                            ripple.opacity = 0.12
                            grow.restart()
                        } else {
                            fade.restart()
                        }
                    }
                }
                Component.onCompleted: {
                    grow.start()
                    if (!layerRoot.pressed)
                        fade.start()
                }
            }
        }

        Loader {
            anchors.fill: parent
            active: layerRoot.focused
            sourceComponent: FocusRing {
                shown: true
                shapeRadius: layerRoot.radius
            }
        }
    }
}
