import QtQuick
import Draviks.Material

// Shows the Messenger's snack bars: floating at the bottom, one line of body medium text
// in on-inverse-surface on inverse-surface (or the snack bar's own colours), corner radius
// 4, elevation 6, an optional action in inverse-primary. The bar for tests: "snackBar".
Item {
    id: host
    anchors.fill: parent

    property var shown: Messenger.snackBar

    Item {
        id: bar
        objectName: "snackBar"
        readonly property bool active: Messenger.snackBarVisible
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        y: parent.height - height - 12 - Messenger.bottomInset + (active ? 0 : 12)
        height: Math.max(48, label.implicitHeight + 28)
        opacity: active ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: bar.active ? 250 : 200; easing.type: Easing.OutCubic } }
        Behavior on y { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

        Shadow {
            anchors.fill: parent
            radius: 4
            elevation: 6
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: host.shown.backgroundColor.valid ? host.shown.backgroundColor : Theme.inverseSurface
        }
        StyledText {
            id: label
            objectName: "snackBar.text"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: action.visible ? action.left : parent.right
            anchors.rightMargin: action.visible ? 8 : 16
            anchors.verticalCenter: parent.verticalCenter
            text: host.shown.text
            textStyle: Theme.bodyMedium
            color: host.shown.textColor.valid ? host.shown.textColor : Theme.onInverseSurface
            maximumLineCount: 1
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
            onClicked: Messenger.triggerSnackBarAction()
        }
    }
}
