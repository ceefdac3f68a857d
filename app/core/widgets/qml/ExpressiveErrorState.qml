import QtQuick
import Draviks.Material

// An error state: a 120-unit error-container circle with the icon, shaken once from -8 to
// +8 units on an elastic curve (500 ms) when the view first appears, coming to rest 8 units
// right of centre; the title, the message and a "Try Again" button that gives a medium
// haptic and then calls `onRetry`.
Item {
    id: root

    property string title: ""
    property string message: ""
    property var onRetry: null
    // A second way on under "Try Again", shown when it has a text.
    property string secondaryText: ""
    property var onSecondary: null
    property int icon: 0
    property string iconName: "error"

    // The shake: one run of 500 ms.
    property real _controller: 0
    readonly property real _shakeAnimation: -8 + 16 * Curves.elasticOut(_controller, 0.4)

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    NumberAnimation {
        target: root
        property: "_controller"
        from: 0
        to: 1
        duration: 500
        running: true
    }

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(parent.width, 480)
        spacing: 0

        Item {
            width: parent.width
            height: 120
            Rectangle {
                objectName: "errorState.circle"
                x: (parent.width - width) / 2 + root._shakeAnimation
                width: 120
                height: 120
                radius: 60
                color: Theme.errorContainer
                Icon {
                    objectName: "errorState.icon"
                    anchors.centerIn: parent
                    codePoint: root.icon
                    name: root.iconName
                    size: 48
                    color: Theme.onErrorContainer
                }
            }
        }
        Item { width: 1; height: 32 }
        StyledText {
            objectName: "errorState.title"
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
            objectName: "errorState.message"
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
            objectName: "errorState.retry"
            anchors.horizontalCenter: parent.horizontalCenter
            iconName: "refresh"
            iconSize: 20
            text: "Try Again"
            onClicked: {
                Haptics.mediumImpact()
                if (typeof root.onRetry === "function")
                    root.onRetry()
            }
        }
        Item { width: 1; height: 8; visible: secondary.visible }
        TextButton {
            id: secondary
            objectName: "errorState.secondary"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.secondaryText !== ""
            text: root.secondaryText
            onClicked: {
                if (typeof root.onSecondary === "function")
                    root.onSecondary()
            }
        }
    }
}
