import QtQuick
import Draviks.Material

// The small top app bar: 64 high on surface, title in title large (weight 600) from the
// start. With `scrolledUnder` (bind it to the content's contentY > 0) it lifts to
// elevation 3. Shows a back arrow (a close mark on full-screen dialogs) when its page has a
// page beneath, unless `leadingIcon` says otherwise; the back keys press it while it shows.
// `actions` go at the end. The navigator
// records a page only after making it, so the rule reads its notifying depth to be asked again.
// The leading button and the title for tests: "<objectName>.leading", "<objectName>.title".
Rectangle {
    id: bar

    property string title: ""
    property bool scrolledUnder: false
    property string leadingIcon: automaticLeading
    property bool automaticallyImplyLeading: true
    default property alias actions: actionRow.data
    readonly property bool hasPageBelow: Navigator.depth > 0 && Navigator.hasPageBelow(bar)
    readonly property string automaticLeading: !automaticallyImplyLeading || !hasPageBelow ? ""
                                               : Navigator.isFullscreenDialog(bar) ? "close" : "arrow_back"
    signal leadingClicked()

    // The title names the bar's page for a reader (PageFrame).
    readonly property Item routeFrame: Navigator.depth > 0 ? Navigator.routeFrameOf(bar) : null
    Binding {
        target: bar.routeFrame
        property: "title"
        value: bar.title
        when: bar.routeFrame !== null
    }

    implicitHeight: 64
    implicitWidth: 360
    // Elevation 3 on a surface shows as an 8 % primary tint.
    color: scrolledUnder ? Qt.tint(Theme.surface, Qt.rgba(Theme.surfaceTint.r, Theme.surfaceTint.g, Theme.surfaceTint.b, 0.08))
                         : Theme.surface
    Behavior on color { ColorAnimation { duration: 200 } }

    IconButton {
        id: leading
        objectName: bar.objectName !== "" ? bar.objectName + ".leading" : ""
        visible: bar.leadingIcon !== ""
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        iconName: bar.leadingIcon
        iconColor: Theme.onSurface
        Accessible.name: bar.leadingIcon === "arrow_back" ? "Back" : bar.leadingIcon === "close" ? "Close" : ""
        // What the desktop's back keys press while it is shown.
        readonly property bool backControl: true
        onClicked: {
            if (bar.leadingIcon === bar.automaticLeading)
                Navigator.pop()
            bar.leadingClicked()
        }
    }

    StyledText {
        objectName: bar.objectName !== "" ? bar.objectName + ".title" : ""
        anchors.verticalCenter: parent.verticalCenter
        x: leading.visible ? 56 : 16
        width: actionRow.x - x - 8
        text: bar.title
        // The page's title is what a reader announces for the page.
        Accessible.role: Accessible.Heading
        Accessible.name: text
        textStyle: Theme.titleLarge
        weight: 600
        color: Theme.onSurface
    }

    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
    }
}
