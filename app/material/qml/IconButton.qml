import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// A 40-unit round button holding one icon, in a 48-unit tap target. Variants: standard
// (icon in `iconColor` on nothing), filled, tonal and outlined.
T.Button {
    id: control

    enum Variant { Standard, Filled, Tonal, Outlined }
    property int variant: IconButton.Standard
    property string iconName: ""
    property int iconCodePoint: 0
    property bool filledIcon: false
    property real iconSize: 24
    property color iconColor: variant === IconButton.Filled ? Theme.onPrimary
                            : variant === IconButton.Tonal ? Theme.onSecondaryContainer
                            : Theme.primary
    property string toolTip: ""

    implicitWidth: 48
    implicitHeight: 48
    padding: 4
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    // Only the tooltip says what the icon does; an owner without one names the button itself.
    Accessible.name: toolTip
    Accessible.onPressAction: if (enabled) control.clicked()

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: control.iconName
            codePoint: control.iconCodePoint
            filled: control.filledIcon
            size: control.iconSize
            color: control.enabled ? control.iconColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
        }
    }

    // The 40-unit circle inside the tap target is the background itself.
    topInset: 4
    bottomInset: 4
    leftInset: 4
    rightInset: 4
    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        radius: 20
        color: {
            if (control.variant === IconButton.Standard || control.variant === IconButton.Outlined)
                return "transparent"
            if (!control.enabled)
                return Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
            return control.variant === IconButton.Filled ? Theme.primary : Theme.secondaryContainer
        }
        border.width: control.variant === IconButton.Outlined ? 1 : 0
        border.color: Theme.outline
        StateLayer {
            radius: 20
            color: control.iconColor
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
    }

    // Made while hovered only: a list's every card holds icon buttons.
    Loader {
        active: control.toolTip !== "" && control.hovered
        sourceComponent: Item {
            ToolTip {
                parent: control
                visible: true
                text: control.toolTip
            }
        }
    }
}
