import QtQuick
import Draviks.Material

// The panel of a modal bottom sheet: top corners radius 28, surface-container-high,
// content clipped to the shape, at most 640 wide, a drag handle (32 by 4) on top.
// Dragging it down far enough closes the sheet.
Item {
    id: frame

    property var modal: null
    property Item content: null
    property real maximumHeight: 400
    property bool fullHeight: false
    readonly property real handleSpace: modal && modal.showDragHandle ? 22 : 0
    property real dragOffset: 0

    Accessible.role: Accessible.Dialog
    Accessible.name: content && content.title !== undefined ? content.title : ""

    width: Math.min(parent ? parent.width : 640, 640)
    height: fullHeight ? maximumHeight
                       : Math.min(maximumHeight, (content ? content.implicitHeight : 0) + handleSpace)

    Rectangle {
        id: panel
        anchors.fill: parent
        anchors.bottomMargin: -radius
        radius: 28
        color: Theme.surfaceContainerHigh
        clip: true
    }

    Rectangle {
        id: handle
        visible: frame.handleSpace > 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: 22 - 4 - 4
        width: 32
        height: 4
        radius: 2
        color: Qt.rgba(Theme.onSurfaceVariant.r, Theme.onSurfaceVariant.g, Theme.onSurfaceVariant.b, 0.4)
    }

    Item {
        id: holder
        anchors.fill: parent
        anchors.topMargin: frame.handleSpace
        clip: true
    }

    Item {
        // Dragging the top strip down closes the sheet; the content keeps its own scrolling.
        width: parent.width
        height: Math.max(frame.handleSpace, 24)
        DragHandler {
        id: drag
        target: null
        xAxis.enabled: false
        onActiveChanged: {
            if (!active) {
                if (frame.dragOffset > frame.height * 0.4 && frame.modal)
                    frame.modal.dismiss()
                frame.dragOffset = 0
            }
        }
        onTranslationChanged: frame.dragOffset = Math.max(0, translation.y)
        }
    }

    onContentChanged: {
        if (content) {
            content.parent = holder
            content.width = Qt.binding(() => holder.width)
            if (fullHeight)
                content.height = Qt.binding(() => holder.height)
        }
    }
}
