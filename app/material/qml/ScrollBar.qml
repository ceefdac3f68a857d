import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// The desktop scroll bar of a scrollable area (attach it: ScrollBar.vertical: ScrollBar {}):
// shown while the content overflows, a rounded thumb in on-surface-variant that grows
// from 4 to 8 wide and darkens while hovered or dragged.
T.ScrollBar {
    id: control
    objectName: "scrollBar"

    readonly property bool engaged: hovered || pressed
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    padding: 2
    hoverEnabled: true
    policy: T.ScrollBar.AlwaysOn
    visible: size < 1.0
    minimumSize: orientation === Qt.Horizontal ? height / Math.max(1, width) : width / Math.max(1, height)

    contentItem: Rectangle {
        implicitWidth: control.engaged ? 8 : 4
        implicitHeight: control.engaged ? 8 : 4
        radius: Math.min(width, height) / 2
        color: Theme.onSurfaceVariant
        opacity: control.pressed ? 0.7 : control.hovered ? 0.55 : 0.35
        Behavior on implicitWidth { NumberAnimation { duration: 100 } }
        Behavior on implicitHeight { NumberAnimation { duration: 100 } }
    }
}
