import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// The common frame of the Material buttons: a 40-high pill in a 48-high tap target,
// an optional leading icon and the label in label large.
T.Button {
    id: control

    property string iconName: ""
    property int iconCodePoint: 0
    property real iconSize: 18
    property color containerColor: "transparent"
    property color contentColor: Theme.primary
    property color borderColor: "transparent"
    property real borderWidth: 0
    property real restingElevation: 0
    property int labelWeight: 600
    property real cornerRadius: 20
    readonly property bool hasIcon: iconName !== "" || iconCodePoint > 0
    readonly property color shownContentColor: enabled ? contentColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)

    implicitWidth: Math.max(64 + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 48
    topInset: 4
    bottomInset: 4
    leftPadding: hasIcon ? 16 : 24
    rightPadding: 24
    topPadding: 4
    bottomPadding: 4
    spacing: 8
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.name: text
    Accessible.onPressAction: if (enabled) control.clicked()

    // Icon and label stay together in the middle, however wide the button is made.
    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight
        Row {
            id: content
            objectName: control.objectName !== "" ? control.objectName + ".content" : ""
            anchors.centerIn: parent
            spacing: control.spacing
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.hasIcon
                name: control.iconName
                codePoint: control.iconCodePoint
                size: control.iconSize
                color: control.shownContentColor
            }
            StyledText {
                Accessible.ignored: true
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textStyle: Theme.labelLarge
                weight: control.labelWeight
                color: control.shownContentColor
            }
        }
    }

    background: Item {
        implicitHeight: 40
        Shadow {
            anchors.fill: parent
            radius: control.cornerRadius
            elevation: control.enabled && !control.pressed ? control.restingElevation : 0
        }
        Rectangle {
            anchors.fill: parent
            radius: control.cornerRadius
            color: control.enabled || control.containerColor.a === 0
                   ? control.containerColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
            border.color: control.enabled || control.borderWidth === 0
                          ? control.borderColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
            border.width: control.borderWidth
        }
        StateLayer {
            radius: control.cornerRadius
            color: control.contentColor
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
            pressPoint: Qt.point(control.pressX - control.leftInset, control.pressY - control.topInset)
        }
    }
}
