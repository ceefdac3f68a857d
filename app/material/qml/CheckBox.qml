import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// The Material 3 checkbox: an 18-unit box with corner radius 4 in a 48-unit target;
// primary fill with an on-primary tick when checked.
T.CheckBox {
    id: control

    implicitWidth: Math.max(48, implicitIndicatorWidth + (text !== "" ? implicitContentWidth + spacing : 0) + leftPadding + rightPadding)
    implicitHeight: 48
    padding: 0
    spacing: 4
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: toggleByKey()
    Keys.onEnterPressed: toggleByKey()
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: if (enabled) toggleByKey()
    Accessible.onToggleAction: if (enabled) toggleByKey()
    function toggleByKey() {
        control.toggle()
        control.toggled()
        control.clicked()
    }

    readonly property bool on: checkState !== Qt.Unchecked
    readonly property color disabledColor: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)

    indicator: Item {
        implicitWidth: 48
        implicitHeight: 48
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            anchors.centerIn: parent
            width: 40
            height: 40
            radius: 20
            color: control.on ? Theme.primary : Theme.onSurface
            opacity: control.pressed ? 0.10 : control.hovered || control.visualFocus ? 0.08 : 0
        }
        // Beside the layer, not in it: the layer's opacity would fade the ring too.
        FocusRing {
            anchors.fill: undefined
            anchors.centerIn: parent
            width: 40
            height: 40
            shown: control.visualFocus
            shapeRadius: 20
        }
        Rectangle {
            anchors.centerIn: parent
            width: 18
            height: 18
            radius: 4
            color: !control.on ? "transparent" : control.enabled ? Theme.primary : control.disabledColor
            border.width: control.on ? 0 : 2
            border.color: control.enabled ? Theme.onSurfaceVariant : control.disabledColor
            Behavior on color { ColorAnimation { duration: 100 } }

            Icon {
                anchors.centerIn: parent
                visible: control.on
                name: control.checkState === Qt.PartiallyChecked ? "remove" : "check"
                size: 16
                color: control.enabled ? Theme.onPrimary : Theme.surface
                font.weight: Font.Bold
                scale: control.on ? 1 : 0.4
                Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutBack } }
            }
        }
    }

    contentItem: StyledText {
        Accessible.ignored: true
        leftPadding: control.indicator.width + control.spacing
        visible: control.text !== ""
        text: control.text
        textStyle: Theme.bodyLarge
        color: control.enabled ? Theme.onSurface : control.disabledColor
    }
}
