import QtQuick
import QtQuick.Shapes
import Draviks.Material

// A rounded-rectangle outline with an optional gap in its top edge (where a text field's
// floating label sits). Fills its parent.
Shape {
    id: outline
    property real radius: 4
    property real strokeWidth: 1
    property color strokeColor: Theme.outline
    property real gapStart: 0
    property real gapWidth: 0

    anchors.fill: parent
    visible: strokeWidth > 0
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        id: path
        readonly property real inset: outline.strokeWidth / 2
        readonly property real w: outline.width - inset
        readonly property real h: outline.height - inset
        readonly property real r: Math.min(outline.radius, outline.height / 2)
        readonly property real gapEnd: Math.min(outline.gapStart + outline.gapWidth, w - r)
        strokeColor: outline.strokeColor
        strokeWidth: outline.strokeWidth
        fillColor: "transparent"
        capStyle: ShapePath.FlatCap
        startX: outline.gapWidth > 0 ? gapEnd : inset + r
        startY: inset
        PathLine { x: path.w - path.r; y: path.inset }
        PathArc { x: path.w; y: path.inset + path.r; radiusX: path.r; radiusY: path.r }
        PathLine { x: path.w; y: path.h - path.r }
        PathArc { x: path.w - path.r; y: path.h; radiusX: path.r; radiusY: path.r }
        PathLine { x: path.inset + path.r; y: path.h }
        PathArc { x: path.inset; y: path.h - path.r; radiusX: path.r; radiusY: path.r }
        PathLine { x: path.inset; y: path.inset + path.r }
        PathArc { x: path.inset + path.r; y: path.inset; radiusX: path.r; radiusY: path.r }
        PathLine { x: outline.gapWidth > 0 ? Math.max(outline.gapStart, path.inset + path.r) : path.inset + path.r; y: path.inset }
    }
}
