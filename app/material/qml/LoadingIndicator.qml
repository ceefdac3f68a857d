import QtQuick
import Draviks.Material

// The expressive loading indicator: a primary shape that morphs through soft forms while
// turning, 48 by 48 by default. One shader draws it from one animated number, so a frame
// costs the UI thread no more than any animation does.
Item {
    id: indicator
    property color color: Theme.primary
    property bool running: visible

    implicitWidth: 48
    implicitHeight: 48

    // Qt's software renderer draws no shaders: there the outline is traced instead.
    Loader {
        anchors.centerIn: parent
        width: Math.min(indicator.width, indicator.height)
        height: width
        sourceComponent: GraphicsInfo.api === GraphicsInfo.Software ? traced : shaded
    }

    Component {
        id: shaded
        ShaderEffect {
            id: shape
            property color color: indicator.color
            property real progress: 0

            fragmentShader: "qrc:/Draviks/Material/shaders/morphing_shape.frag.qsb"

            // 650 ms per morph, seven morphs a round.
            NumberAnimation {
                target: shape
                property: "progress"
                from: 0
                to: 7
                duration: 7 * 650
                loops: Animation.Infinite
                running: indicator.running
            }
        }
    }

    Component {
        id: traced
        TracedLoadingIndicator {
            color: indicator.color
            running: indicator.running
        }
    }
}
