import QtQuick
import Draviks.Material

// Pull-to-refresh for a Flickable (`target`, usually the item's parent's list): pulling
// the content down past `threshold` and letting go emits refresh(); the disc spins until
// the owner sets `refreshing` back to false. The disc rests `edgeOffset` below the top
// edge, primary arc of `strokeWidth` on a surface-coloured disc.
Item {
    id: refresher

    property Flickable target: null
    property bool refreshing: false
    property real edgeOffset: 20
    property real strokeWidth: 3
    property real threshold: 80
    property color color: Theme.primary
    property color backgroundColor: Theme.surface
    readonly property real pull: target ? Math.max(0, -target.verticalOvershoot) : 0
    property bool armed: false
    signal refresh()

    anchors.fill: target
    z: 10

    Connections {
        target: refresher.target
        function onDraggingChanged() {
            if (!refresher.target.dragging && refresher.armed && !refresher.refreshing) {
                refresher.armed = false
                refresher.refresh()
            }
        }
        function onVerticalOvershootChanged() {
            if (refresher.target.dragging && !refresher.refreshing)
                refresher.armed = refresher.pull >= refresher.threshold
        }
    }

    Item {
        id: disc
        readonly property real progress: Math.min(1, refresher.pull / refresher.threshold)
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 40
        y: refresher.refreshing ? refresher.edgeOffset + 20
                                : refresher.edgeOffset - 40 + progress * 60
        opacity: refresher.refreshing ? 1 : Math.min(1, progress * 1.5)
        visible: opacity > 0
        scale: refresher.refreshing || progress > 0 ? 1 : 0
        Behavior on y { enabled: !refresher.target || !refresher.target.dragging; NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

        Shadow {
            anchors.fill: parent
            radius: 20
            elevation: 2
        }
        Rectangle {
            anchors.fill: parent
            radius: 20
            color: refresher.backgroundColor
        }
        CircularProgressIndicator {
            anchors.centerIn: parent
            diameter: 24
            strokeWidth: refresher.strokeWidth
            color: refresher.color
            indeterminate: refresher.refreshing
            value: disc.progress * 0.8
            rotation: refresher.refreshing ? 0 : disc.progress * 270
        }
    }
}
