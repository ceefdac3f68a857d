import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// The plain tooltip: shown after 500 ms of hovering, inverse-surface box, label medium.
T.ToolTip {
    id: control
    delay: 500
    timeout: -1
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height + 4 : 0
    margins: 8
    padding: 0
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(24, implicitContentHeight + topPadding + bottomPadding)
    // Escape is the window's way back, not the tooltip's.
    closePolicy: T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: StyledText {
        Accessible.ignored: true
        text: control.text
        textStyle: Theme.labelMedium
        color: Theme.onInverseSurface
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
    background: Rectangle {
        radius: 4
        color: Theme.inverseSurface
    }
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 75 } }
}
