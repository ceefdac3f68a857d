import QtQuick
import QtQuick.Shapes
import Draviks.Material

// A rounded-rectangle outline with an optional gap in its top edge (where a text field's
// floating label sits). Fills its parent.
Item {
    id: outline
    property real radius: 4
    property real strokeWidth: 1
    property color strokeColor: Theme.outline
    property real gapStart: 0
    property real gapWidth: 0

    // The stroke's middle line: its corner radius and the gap's ends on the top edge's
    // straight part.
    readonly property real inset: strokeWidth / 2
    readonly property real pathRadius: Math.min(radius, height / 2)
    readonly property real gapLeft: Math.max(gapStart, inset + pathRadius)
    readonly property real gapRight: Math.min(gapStart + gapWidth, width - inset - pathRadius)
    readonly property bool gapped: gapWidth > 0

    anchors.fill: parent
    visible: strokeWidth > 0

    // Qt's software renderer draws the traced path; on the GPU the outline is a rectangle's
    // border, cut at the gap, so that no field holds a multisampled layer and its own
    // pipelines, which the renderer keeps for the window's life.
    Loader {
        anchors.fill: parent
        sourceComponent: GraphicsInfo.api === GraphicsInfo.Software ? traced : bordered
    }

    Component {
        id: bordered
        Item {
            // The border seen through windows: left of the gap (or all of it without one),
            // right of the gap, and below the gap, clear of the top edge's smoothed side.
            Repeater {
                model: outline.gapped ? 3 : 1
                delegate: Item {
                    required property int index
                    x: index === 1 ? outline.gapRight : index === 2 ? outline.gapLeft : 0
                    y: index === 2 ? outline.strokeWidth + 1 : 0
                    width: index === 1 ? outline.width - x
                         : index === 2 ? outline.gapRight - outline.gapLeft
                         : outline.gapped ? outline.gapLeft : outline.width
                    height: outline.height - y
                    clip: outline.gapped

                    Rectangle {
                        x: -parent.x
                        y: -parent.y
                        width: outline.width
                        height: outline.height
                        radius: outline.pathRadius + outline.inset
                        color: "transparent"
                        border.width: outline.strokeWidth
                        border.color: outline.strokeColor
                        antialiasing: true
                    }
                }
            }
        }
    }

    Component {
        id: traced
        Shape {
            layer.enabled: true
            layer.samples: 4

            ShapePath {
                id: path
                readonly property real w: outline.width - outline.inset
                readonly property real h: outline.height - outline.inset
                readonly property real r: outline.pathRadius
                strokeColor: outline.strokeColor
                strokeWidth: outline.strokeWidth
                fillColor: "transparent"
                capStyle: ShapePath.FlatCap
                startX: outline.gapped ? outline.gapRight : outline.inset + path.r
                startY: outline.inset
                PathLine { x: path.w - path.r; y: outline.inset }
                PathArc { x: path.w; y: outline.inset + path.r; radiusX: path.r; radiusY: path.r }
                PathLine { x: path.w; y: path.h - path.r }
                PathArc { x: path.w - path.r; y: path.h; radiusX: path.r; radiusY: path.r }
                PathLine { x: outline.inset + path.r; y: path.h }
                PathArc { x: outline.inset; y: path.h - path.r; radiusX: path.r; radiusY: path.r }
                PathLine { x: outline.inset; y: outline.inset + path.r }
                PathArc { x: outline.inset + path.r; y: outline.inset; radiusX: path.r; radiusY: path.r }
                PathLine { x: outline.gapped ? outline.gapLeft : outline.inset + path.r; y: outline.inset }
            }
        }
    }
}
