import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// The frame of filter and choice chips: 32 high, corner radius 8, label medium; a
// 1-px outline-variant border when not selected, secondary-container fill when selected,
// elevation 1 while pressed. A selected filter chip shows a check mark in front.
T.AbstractButton {
    id: control

    property string iconName: ""
    property int iconCodePoint: 0
    property bool showCheckmark: false
    property color selectedColor: Theme.secondaryContainer
    property color selectedContentColor: Theme.onSecondaryContainer
    readonly property bool leadingShown: (checked && showCheckmark) || iconName !== "" || iconCodePoint > 0
    readonly property color contentColor: !enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                                         : checked ? selectedContentColor : Theme.onSurfaceVariant

    // One chip of a single choice (as `Pressable.grouped`): only the `tabStop` one is in the Tab
    // order, and one that `choosesOnArrow` is chosen as the arrows reach it.
    property bool grouped: false
    property bool tabStop: true
    property bool choosesOnArrow: false

    checkable: true
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 48
    topInset: 8
    bottomInset: 8
    leftPadding: leadingShown ? 8 : 16
    rightPadding: 16
    spacing: 8
    hoverEnabled: true
    focusPolicy: grouped && !tabStop ? Qt.ClickFocus : Qt.StrongFocus
    Keys.onReturnPressed: toggleByKey()
    Keys.onEnterPressed: toggleByKey()
    // The arrows move along the row of chips; a group keeps them at its ends too (a list
    // around it would move its own current row).
    Keys.onLeftPressed: (event) => event.accepted = arrowTo(-1) || grouped
    Keys.onRightPressed: (event) => event.accepted = arrowTo(1) || grouped
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: if (enabled) toggleByKey()
    Accessible.onToggleAction: if (enabled) toggleByKey()
    function arrowTo(step) {
        const reached = FocusChain.moveInGroup(control, step)
        if (reached && reached.choosesOnArrow)
            reached.toggleByKey()
        return reached !== null
    }
    function toggleByKey() {
        if (control.checkable) {
            control.toggle()
            control.toggled()
        }
        control.clicked()
    }

    contentItem: Row {
        spacing: control.spacing
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.leadingShown
            name: control.checked && control.showCheckmark ? "check" : control.iconName
            codePoint: control.checked && control.showCheckmark ? 0 : control.iconCodePoint
            size: 18
            color: control.checked ? control.selectedContentColor : Theme.primary
        }
        StyledText {
            Accessible.ignored: true
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textStyle: Theme.labelMedium
            color: control.contentColor
        }
    }

    background: Item {
        implicitHeight: 32
        Shadow {
            anchors.fill: parent
            radius: 8
            elevation: control.pressed ? 1 : 0
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: control.checked ? control.selectedColor : Theme.surfaceContainerLow
            border.width: control.checked ? 0 : 1
            border.color: control.enabled ? Theme.outlineVariant : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
            Behavior on color { ColorAnimation { duration: 120 } }
        }
        StateLayer {
            radius: 8
            color: control.contentColor
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
            pressPoint: Qt.point(control.pressX, control.pressY - control.topInset)
        }
    }
}
