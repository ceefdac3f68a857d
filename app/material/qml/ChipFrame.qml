import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// What a chip shows, whichever control acts for it (a choice chip or a filter chip): 32 high,
// corner radius 8, label medium; a 1-px outline-variant border when not selected, the selected
// colour when selected, elevation 1 while pressed. With `showCheckmark`, a selected one shows a
// check mark in front. The control's background: it lays out the label itself.
Item {
    id: frame

    required property T.AbstractButton chip
    property string iconName: ""
    property bool showCheckmark: false
    property color selectedColor: Theme.secondaryContainer
    property color selectedContentColor: Theme.onSecondaryContainer
    readonly property bool checkShown: chip.checked && showCheckmark
    readonly property bool leadingShown: checkShown || iconName !== ""
    readonly property color contentColor: !chip.enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                                         : chip.checked ? selectedContentColor : Theme.onSurfaceVariant

    implicitWidth: (leadingShown ? 8 : 16) + label.implicitWidth + 16
    implicitHeight: 32

    Shadow {
        anchors.fill: parent
        radius: 8
        elevation: frame.chip.pressed ? 1 : 0
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: frame.chip.checked ? frame.selectedColor : Theme.surfaceContainerLow
        border.width: frame.chip.checked ? 0 : 1
        border.color: frame.chip.enabled ? Theme.outlineVariant : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
        Behavior on color { ColorAnimation { duration: 120 } }
    }
    StateLayer {
        radius: 8
        color: frame.contentColor
        hovered: frame.chip.hovered
        pressed: frame.chip.pressed
        focused: frame.chip.visualFocus
        pressPoint: Qt.point(frame.chip.pressX, frame.chip.pressY - frame.chip.topInset)
    }
    Row {
        id: label
        x: frame.leadingShown ? 8 : 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: frame.leadingShown
            name: frame.checkShown ? "check" : frame.iconName
            size: 18
            color: frame.chip.checked ? frame.selectedContentColor : Theme.primary
        }
        StyledText {
            Accessible.ignored: true
            anchors.verticalCenter: parent.verticalCenter
            text: frame.chip.text
            textStyle: Theme.labelMedium
            color: frame.contentColor
        }
    }
}
