import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// A popup menu: surface-container, corner radius 4, elevation 3; items are MenuItem.
// open it with popup() (at the pointer) or open() after placing it.
T.Menu {
    id: menu

    implicitWidth: Math.max(112, Math.min(280, contentItem.implicitWidth + leftPadding + rightPadding))
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    topPadding: 8
    bottomPadding: 8
    margins: 8
    overlap: 0

    delegate: MenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        implicitWidth: {
            let widest = 112
            for (let i = 0; i < count; ++i) {
                const item = itemAtIndex(i)
                if (item)
                    widest = Math.max(widest, item.implicitWidth)
            }
            return widest
        }
        model: menu.contentModel
        interactive: Window.window ? contentHeight + menu.topPadding + menu.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: menu.currentIndex
    }

    background: Item {
        implicitWidth: 112
        Shadow {
            anchors.fill: parent
            radius: 4
            elevation: 3
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: Theme.surfaceContainer
        }
    }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 }
            NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: 200; easing.type: Easing.OutCubic }
        }
    }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 } }
}
