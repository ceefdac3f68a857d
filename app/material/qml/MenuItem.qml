import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// One entry of a PopupMenu: 48 high, optional leading icon, label large text.
T.MenuItem {
    id: item

    property string iconName: ""
    property color contentColor: Theme.onSurface

    implicitWidth: Math.max(112, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 48
    leftPadding: 12
    rightPadding: 12
    spacing: 12
    hoverEnabled: true
    Accessible.name: text
    Accessible.onPressAction: if (enabled) item.triggered()
    Keys.onReturnPressed: if (enabled) item.clicked()
    Keys.onEnterPressed: if (enabled) item.clicked()

    contentItem: Row {
        spacing: item.spacing
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: item.iconName !== ""
            name: item.iconName
            color: item.enabled ? (item.contentColor === Theme.onSurface ? Theme.onSurfaceVariant : item.contentColor)
                                : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
        }
        StyledText {
            Accessible.ignored: true
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            textStyle: Theme.labelLarge
            weight: 500
            color: item.enabled ? item.contentColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
        }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            color: Theme.onSurface
            opacity: item.pressed ? 0.10 : item.highlighted || item.hovered ? 0.08 : 0
        }
        FocusRing {
            shown: item.visualFocus
            inset: 2
        }
    }
}
