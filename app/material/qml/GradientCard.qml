import QtQuick
import QtQuick.Shapes
import Draviks.Material

// A rounded rectangle in a linear gradient from its top-left to its bottom-right corner.
Item {
    id: card
    property real radius: 0
    property color startColor: "black"
    property color endColor: "black"

    // Qt's software renderer draws the traced shape; on the GPU one shader, shared with the
    // ripple, draws it with smooth corners and no multisampled layer.
    Loader {
        anchors.fill: parent
        sourceComponent: GraphicsInfo.api === GraphicsInfo.Software ? traced : shaded
    }

    Component {
        id: shaded
        ShaderEffect {
            property color color: card.startColor
            property color endColor: card.endColor
            property size area: Qt.size(width, height)
            // A circle round every corner: the card is drawn whole.
            property point center: Qt.point(width / 2, height / 2)
            property real radius: width + height
            property real cornerRadius: card.radius
            fragmentShader: "qrc:/Draviks/Material/shaders/rounded_surface.frag.qsb"
        }
    }

    Component {
        id: traced
        Shape {
            id: shape
            readonly property real r: Math.min(card.radius, width / 2, height / 2)
            // Drawn through a layer for smooth corners, only while it shows: a hidden card's
            // layer would hold a texture of its size, which Qt keeps after the card has gone.
            layer.enabled: card.visible
            layer.samples: 4
            ShapePath {
                strokeWidth: -1
                strokeColor: "transparent"
                fillGradient: LinearGradient {
                    x1: 0
                    y1: 0
                    x2: shape.width
                    y2: shape.height
                    GradientStop { position: 0; color: card.startColor }
                    GradientStop { position: 1; color: card.endColor }
                }
                startX: shape.r
                startY: 0
                PathLine { x: shape.width - shape.r; y: 0 }
                PathArc { x: shape.width; y: shape.r; radiusX: shape.r; radiusY: shape.r }
                PathLine { x: shape.width; y: shape.height - shape.r }
                PathArc { x: shape.width - shape.r; y: shape.height; radiusX: shape.r; radiusY: shape.r }
                PathLine { x: shape.r; y: shape.height }
                PathArc { x: 0; y: shape.height - shape.r; radiusX: shape.r; radiusY: shape.r }
                PathLine { x: 0; y: shape.r }
                PathArc { x: shape.r; y: 0; radiusX: shape.r; radiusY: shape.r }
            }
        }
    }
}
