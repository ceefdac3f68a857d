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

    background: MenuSurface {}
    enter: MenuEnterTransition {}
    exit: MenuExitTransition {}
}
