import QtQuick
import Draviks.Material

// The circular progress indicator for Qt's software renderer, which draws no shaders: the
// same arc and motion painted on a canvas every frame.
Item {
    id: indicator
    property real value: 0
    property bool indeterminate: true
    property color color: Theme.primary
    property color trackColor: "transparent"
    property real strokeWidth: 4

    // Indeterminate motion: the head and tail of the arc, in turns, plus a steady spin.
    property real head: 0.05
    property real tail: 0
    property real spin: 0
    property real cycle: 0

    readonly property real startTurn: indeterminate ? tail + spin + cycle : 0
    readonly property real sweepTurn: indeterminate ? Math.max(0.01, head - tail) : Math.max(0, Math.min(1, value))

    onStartTurnChanged: canvas.requestPaint()
    onSweepTurnChanged: canvas.requestPaint()
    onColorChanged: canvas.requestPaint()
    onTrackColorChanged: canvas.requestPaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        renderStrategy: Canvas.Immediate
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = (Math.min(width, height) - indicator.strokeWidth) / 2
            const cx = width / 2
            const cy = height / 2
            ctx.lineWidth = indicator.strokeWidth
            if (indicator.trackColor.a > 0) {
                ctx.strokeStyle = indicator.trackColor
                ctx.beginPath()
                ctx.arc(cx, cy, r, 0, 2 * Math.PI)
                ctx.stroke()
            }
            const start = (indicator.startTurn - 0.25) * 2 * Math.PI
            ctx.strokeStyle = indicator.color
            ctx.lineCap = "round"
            ctx.beginPath()
            ctx.arc(cx, cy, r, start, start + indicator.sweepTurn * 2 * Math.PI)
            ctx.stroke()
        }
    }

    NumberAnimation on spin {
        running: indicator.indeterminate && indicator.visible
        from: 0
        to: 1
        duration: 2000
        loops: Animation.Infinite
    }
    SequentialAnimation {
        running: indicator.indeterminate && indicator.visible
        loops: Animation.Infinite
        NumberAnimation { target: indicator; property: "head"; from: 0.05; to: 0.8; duration: 660; easing.type: Easing.InOutCubic }
        NumberAnimation { target: indicator; property: "tail"; from: 0; to: 0.75; duration: 660; easing.type: Easing.InOutCubic }
        ScriptAction {
            script: {
                indicator.cycle = (indicator.cycle + 0.75) % 1
                indicator.tail = 0
                indicator.head = 0.05
            }
        }
    }
}
