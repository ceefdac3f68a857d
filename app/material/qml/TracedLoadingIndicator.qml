import QtQuick
import QtQuick.Shapes
import Draviks.Material

// The expressive loading indicator for Qt's software renderer, which draws no shaders: the
// same outline traced as a path and filled.
Item {
    id: indicator
    property color color: Theme.primary
    property bool running: visible

    MorphingShape {
        id: morph
        size: Math.min(indicator.width, indicator.height) * 38 / 48
        NumberAnimation on progress {
            from: 0
            to: morph.shapeCount
            duration: morph.shapeCount * 650
            loops: Animation.Infinite
            running: indicator.running
        }
    }

    Shape {
        anchors.centerIn: parent
        width: morph.size
        height: morph.size
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            fillColor: indicator.color
            strokeColor: "transparent"
            PathPolyline { path: morph.points }
        }
    }
}
