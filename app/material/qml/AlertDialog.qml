import QtQuick
import QtQuick.Layouts
import Draviks.Material

// A dialog surface: corner radius 28 on surface-container-high, 24 inside; optional icon,
// the title in headline small, the content (the `text` in body medium on-surface-variant,
// or the items given as children), and `actions` aligned to the end. Opened through the
// Messenger, which hands it `modal`; closing it is modal.close(result).
Item {
    id: dialog

    property var modal: null
    property string title: ""
    property string text: ""
    property string iconName: ""
    property Item actions: null
    property real maximumContentHeight: 520
    default property alias content: contentHolder.data

    implicitWidth: Math.max(280, Math.min(560, column.implicitWidth + 48))
    Accessible.role: Accessible.Dialog
    Accessible.name: title
    Accessible.description: text
    implicitHeight: column.implicitHeight + 48

    function close(result) {
        if (modal)
            modal.close(result)
    }

    Rectangle {
        anchors.fill: parent
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: dialog.width - 48
        spacing: 16

        Icon {
            visible: dialog.iconName !== ""
            Layout.alignment: Qt.AlignHCenter
            name: dialog.iconName
            color: Theme.secondary
        }
        StyledText {
            Accessible.ignored: true
            visible: dialog.title !== ""
            Layout.fillWidth: true
            horizontalAlignment: dialog.iconName !== "" ? Text.AlignHCenter : Text.AlignLeft
            text: dialog.title
            textStyle: Theme.headlineSmall
            color: Theme.onSurface
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
        StyledText {
            Accessible.ignored: true
            visible: dialog.text !== ""
            Layout.fillWidth: true
            text: dialog.text
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
        Item {
            id: contentHolder
            visible: children.length > 0
            Layout.fillWidth: true
            Layout.maximumHeight: dialog.maximumContentHeight
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
        Item {
            id: actionHolder
            visible: dialog.actions !== null
            Layout.fillWidth: true
            Layout.topMargin: 8
            implicitHeight: dialog.actions ? dialog.actions.implicitHeight : 0
            implicitWidth: dialog.actions ? dialog.actions.implicitWidth : 0
        }
    }

    onActionsChanged: {
        if (actions) {
            actions.parent = actionHolder
            actions.anchors.right = actionHolder.right
        }
    }
}
