import QtQuick
import Draviks.Material

// Pull-to-refresh around its one scrollable child: edge offset 20, stroke 3, primary on a
// surface disc. `onRefresh` is called when pulled far enough; when it returns a task (a
// QmlTask or anything with then()), the indicator spins until that completes.
Item {
    id: root
    property var onRefresh: null
    default property alias content: holder.data
    readonly property Flickable scrollable: holder.children.length > 0 ? holder.children[0] : null
    readonly property alias refreshing: indicator.refreshing

    Item {
        id: holder
        anchors.fill: parent
    }

    PullToRefresh {
        id: indicator
        // The list sits inside the holder, so the disc centres on the holder.
        anchors.fill: holder
        target: root.scrollable
        edgeOffset: 20
        strokeWidth: 3
        color: Theme.primary
        backgroundColor: Theme.surface
        onRefresh: {
            if (typeof root.onRefresh !== "function")
                return
            refreshing = true
            const pending = root.onRefresh()
            if (pending && typeof pending.then === "function")
                pending.then(function() { indicator.refreshing = false })
            else
                refreshing = false
        }
    }
}
