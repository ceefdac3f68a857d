import QtQuick
import Draviks.Material

// Shows the Messenger's snack bars: floating at the bottom, centred and at most 600 wide,
// above the navigation bar and a floating action button (or an open sheet), drawn above every
// dialog and sheet; the message whole in body medium, wrapped onto as many lines as it needs, in
// on-inverse-surface on inverse-surface (or the snack bar's own colours), an optional
// leading symbol, corner radius 4 (or the snack bar's own), elevation 6, an optional action
// in inverse-primary. Pressing the bar neither reaches what lies beneath (a modal's scrim)
// nor takes the keyboard focus from it. The bar for tests: "snackBar".
Item {
    id: host
    anchors.fill: parent

    property var shown: Messenger.snackBar
    // The height of the open bottom sheet on top, if any (NavigatorHost sets it).
    property real sheetHeight: 0
    readonly property color textColor: shown.textColor.valid ? shown.textColor : Theme.onInverseSurface

    Item {
        id: bar
        objectName: "snackBar"
        readonly property bool active: Messenger.snackBarVisible
        // A reader speaks a notification as it shows (Orca speaks no other role on showing).
        Accessible.role: Accessible.Notification
        Accessible.name: host.shown.text
        Accessible.ignored: !active
        // Above an open sheet when the bar fits there, so that it covers none of the sheet's
        // controls; else over the sheet's foot.
        readonly property bool aboveSheet: host.sheetHeight > 0 && host.sheetHeight + height + 24 <= host.height
        readonly property real clearance: aboveSheet ? host.sheetHeight
                                                     : Messenger.bottomInset + Messenger.actionButtonInset
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 600)
        y: parent.height - height - 12 - clearance + (active ? 0 : 12)
        height: Math.max(48, label.implicitHeight + 28)
        opacity: active ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: bar.active ? 250 : 200; easing.type: Easing.OutCubic } }
        Behavior on y { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

        MouseArea {
            anchors.fill: parent
            enabled: bar.active
        }
        Shadow {
            anchors.fill: parent
            radius: host.shown.cornerRadius
            elevation: 6
        }
        Rectangle {
            objectName: "snackBar.background"
            anchors.fill: parent
            radius: host.shown.cornerRadius
            color: host.shown.backgroundColor.valid ? host.shown.backgroundColor : Theme.inverseSurface
        }
        Icon {
            id: leading
            objectName: "snackBar.icon"
            visible: host.shown.leadingIcon !== ""
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: host.shown.leadingIcon
            size: 20
            color: host.textColor
        }
        StyledText {
            id: label
            objectName: "snackBar.text"
            Accessible.ignored: true // the bar's name
            anchors.left: leading.visible ? leading.right : parent.left
            anchors.leftMargin: leading.visible ? 12 : 16
            anchors.right: action.visible ? action.left : parent.right
            anchors.rightMargin: action.visible ? 8 : 16
            anchors.verticalCenter: parent.verticalCenter
            text: host.shown.text
            textStyle: Theme.bodyMedium
            color: host.textColor
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
        TextButton {
            id: action
            objectName: "snackBar.action"
            visible: host.shown.hasAction
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: host.shown.actionLabel
            contentColor: Theme.inversePrimary
            // A click leaves the focus where it is, in an open dialog or sheet.
            focusPolicy: Qt.TabFocus
            onClicked: Messenger.triggerSnackBarAction()
        }
    }
}
