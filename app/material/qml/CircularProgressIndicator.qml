import QtQuick
import Draviks.Material

// A circular progress indicator: a primary arc (stroke 4 by default) on an optional track;
// a turning arc that grows and shrinks while `indeterminate`. One shader draws it from one
// animated number, so a frame costs the UI thread no more than any animation does.
Item {
    id: indicator
    property real value: 0
    property bool indeterminate: true
    property color color: Theme.primary
    property color trackColor: "transparent"
    property real strokeWidth: 4
    property real diameter: 36

    implicitWidth: diameter
    implicitHeight: diameter
    Accessible.role: Accessible.ProgressBar

    // Qt's software renderer draws no shaders: there the arc is painted instead.
    Loader {
        anchors.fill: parent
        sourceComponent: GraphicsInfo.api === GraphicsInfo.Software ? painted : shaded
    }

    Component {
        id: shaded
        ShaderEffect {
            id: arc
            property color color: indicator.color
            property color trackColor: indicator.trackColor
            property size area: Qt.size(width, height)
            property real stroke: indicator.strokeWidth
            property real sweep: indicator.value
            property real turning: indicator.indeterminate ? 1 : 0
            property real time: 0

            fragmentShader: "qrc:/Draviks/Material/shaders/progress_arc.frag.qsb"

            // The turning arc's motion repeats every 132 s: 66 spins of 2 s, 100 rounds of 1.32 s.
            NumberAnimation {
                target: arc
                property: "time"
                from: 0
                to: 132000
                duration: 132000
                loops: Animation.Infinite
                running: indicator.indeterminate && indicator.visible
            }
        }
    }

    Component {
        id: painted
        PaintedProgressIndicator {
            value: indicator.value
            indeterminate: indicator.indeterminate
            color: indicator.color
            trackColor: indicator.trackColor
            strokeWidth: indicator.strokeWidth
        }
    }
}
