import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// The floating action button: 56 units square, or extended with a label (height 56);
// primary-container colours, elevation 3, 6 while pressed, corner radius 16.
T.Button {
    id: control

    property string iconName: "add"
    property int iconCodePoint: 0
    readonly property bool extended: text !== ""

    implicitWidth: extended ? Math.max(80, implicitContentWidth + leftPadding + rightPadding) : 56
    implicitHeight: 56
    leftPadding: 16
    rightPadding: extended ? 20 : 16
    spacing: 12
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.name: text
    Accessible.onPressAction: if (enabled) control.clicked()

    // Floating snack bars rise above the button while it is shown (it sits 16 above the
    // bottom of its area).
    Binding {
        target: Messenger
        property: "actionButtonInset"
        value: control.height + 16
        when: control.visible
        restoreMode: Binding.RestoreBindingOrValue
    }

    contentItem: Row {
        spacing: control.spacing
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: control.iconName
            codePoint: control.iconCodePoint
            size: 24
            color: Theme.onPrimaryContainer
        }
        StyledText {
            Accessible.ignored: true
            anchors.verticalCenter: parent.verticalCenter
            visible: control.extended
            text: control.text
            textStyle: Theme.labelLarge
            color: Theme.onPrimaryContainer
        }
    }

    background: Item {
        Shadow {
            anchors.fill: parent
            radius: 16
            elevation: control.pressed ? 6 : control.hovered ? 4 : 3
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.primaryContainer
        }
        StateLayer {
            radius: 16
            color: Theme.onPrimaryContainer
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
            pressPoint: Qt.point(control.pressX, control.pressY)
        }
    }
}
