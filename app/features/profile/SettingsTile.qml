import QtQuick
import Draviks.Material

// A row of a profile card: leading icon (icon colour at 70 %), title in body large (in
// `titleColor` when given), optional subtitle in body medium, and at the end `trailing`,
// else a chevron when the tile can be tapped.
Pressable {
    id: tile

    // A tile that can be tapped is a button; a plain one is read as its texts.
    Accessible.ignored: !tappable
    Accessible.name: title
    Accessible.description: subtitle
    property string iconName: ""
    property string title: ""
    property string subtitle: ""
    property color titleColor: Theme.onSurface
    property Component trailing: null
    property bool tappable: false

    readonly property color iconColor: Qt.rgba(Theme.onSurfaceVariant.r, Theme.onSurfaceVariant.g, Theme.onSurfaceVariant.b, 0.7)

    implicitWidth: 360
    implicitHeight: Math.max(subtitle !== "" ? 72 : 56, texts.implicitHeight + 16)
    radius: 12
    interactive: tappable

    Icon {
        id: leading
        x: 24
        anchors.verticalCenter: parent.verticalCenter
        name: tile.iconName
        color: tile.iconColor
    }
    Column {
        id: texts
        anchors.left: leading.right
        anchors.leftMargin: 16
        anchors.right: end.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        StyledText {
            width: parent.width
            text: tile.title
            Accessible.ignored: tile.tappable
            textStyle: Theme.bodyLarge
            color: tile.titleColor
        }
        StyledText {
            width: parent.width
            visible: tile.subtitle !== ""
            text: tile.subtitle
            Accessible.ignored: tile.tappable
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
    }
    Item {
        id: end
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: trailingLoader.item ? trailingLoader.item.implicitWidth : chevron.visible ? chevron.width : 0
        height: Math.max(trailingLoader.item ? trailingLoader.item.implicitHeight : 0, 24)
        Loader {
            id: trailingLoader
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: tile.trailing
        }
        Icon {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: tile.trailing === null && tile.tappable
            name: "chevron_right"
            color: tile.iconColor
        }
    }
}
