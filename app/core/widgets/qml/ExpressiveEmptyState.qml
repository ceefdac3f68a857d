import QtQuick
import Draviks.Material

// An empty state: a pulsing 120-unit circle with the icon, the title, the message and a
// filled button with an add icon that calls `onAction`.
Item {
    id: root

    property int icon: 0
    property string iconName: ""
    property string title: ""
    property string message: ""
    property string actionLabel: ""
    property var onAction: null
    property color color: Theme.primary

    // The pulse: 1500 ms each way, for as long as the view is shown.
    property real _controller: 0
    readonly property real _scaleAnimation: 0.95 + 0.10 * Curves.easeInOut(_controller)
    readonly property real _fadeAnimation: 0.7 + 0.3 * Curves.easeInOut(_controller)

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    SequentialAnimation {
        running: true
        loops: Animation.Infinite
        NumberAnimation { target: root; property: "_controller"; from: 0; to: 1; duration: 1500 }
        NumberAnimation { target: root; property: "_controller"; from: 1; to: 0; duration: 1500 }
    }

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(parent.width, 480)
        spacing: 0

        Rectangle {
            objectName: "emptyState.circle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120
            height: 120
            radius: 60
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.10)
            border.width: 2
            border.color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.20)
            scale: root._scaleAnimation
            opacity: root._fadeAnimation
            Icon {
                anchors.centerIn: parent
                codePoint: root.icon
                name: root.iconName
                size: 48
                color: root.color
            }
        }
        Item { width: 1; height: 32 }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            textStyle: Theme.headlineSmall
            weight: 600
            color: Theme.onSurface
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
        Item { width: 1; height: 12 }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.message
            textStyle: Theme.bodyLarge
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
        Item { width: 1; height: 32 }
        FilledButton {
            objectName: "emptyState.action"
            anchors.horizontalCenter: parent.horizontalCenter
            iconName: "add"
            iconSize: 20
            text: root.actionLabel
            onClicked: if (typeof root.onAction === "function") root.onAction()
        }
    }
}
