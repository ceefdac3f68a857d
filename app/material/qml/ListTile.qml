import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// A list row: leading item, title (title medium) and subtitle (body medium,
// on-surface-variant), trailing item; corner radius 12, content inset 24 by 8; 56 high
// with one line, 72 with two. Reacts to presses when `interactive`.
T.ItemDelegate {
    id: tile

    property string title: ""
    property string subtitle: ""
    property string leadingIcon: ""
    property color leadingIconColor: Theme.onSurfaceVariant
    property color titleColor: Theme.onSurface
    property Component leading: null
    property Component trailing: null
    property bool interactive: true
    property bool selected: false

    implicitWidth: 360
    implicitHeight: Math.max(subtitle !== "" ? 72 : 56, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 24
    rightPadding: 24
    topPadding: 8
    bottomPadding: 8
    spacing: 16
    hoverEnabled: interactive
    // One row of a choice that acts when picked (as `Pressable.grouped`): only the `tabStop` row is
    // in the Tab order, the arrows move along the rows, and Space or Enter picks.
    property bool grouped: false
    property bool tabStop: true
    // Also a stop while focused, so that Tab goes on from it (see Pressable).
    focusPolicy: !interactive ? Qt.NoFocus : grouped && !tabStop && !activeFocus ? Qt.ClickFocus : Qt.StrongFocus
    Keys.onReturnPressed: if (interactive) tile.clicked()
    Keys.onEnterPressed: if (interactive) tile.clicked()
    Keys.onUpPressed: (event) => { event.accepted = grouped; if (grouped) FocusChain.moveInGroup(tile, -1) }
    Keys.onDownPressed: (event) => { event.accepted = grouped; if (grouped) FocusChain.moveInGroup(tile, 1) }
    Accessible.checkable: grouped
    Accessible.checked: grouped && selected
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.onPressAction: if (interactive && enabled) tile.clicked()
    enabled: true

    contentItem: Item {
        implicitHeight: Math.max(texts.implicitHeight, leadingLoader.implicitHeight, trailingLoader.implicitHeight)

        Item {
            id: leadingBox
            visible: tile.leadingIcon !== "" || tile.leading !== null
            width: visible ? Math.max(24, leadingLoader.implicitWidth) : 0
            height: parent.height
            Icon {
                anchors.centerIn: parent
                visible: tile.leadingIcon !== "" && tile.leading === null
                name: tile.leadingIcon
                color: tile.leadingIconColor
            }
            Loader {
                id: leadingLoader
                anchors.centerIn: parent
                sourceComponent: tile.leading
            }
        }

        Column {
            id: texts
            anchors.left: leadingBox.right
            anchors.leftMargin: leadingBox.visible ? tile.spacing : 0
            anchors.right: trailingLoader.left
            anchors.rightMargin: trailingLoader.item ? tile.spacing : 0
            anchors.verticalCenter: parent.verticalCenter
            StyledText {
                Accessible.ignored: true
                width: parent.width
                text: tile.title
                textStyle: Theme.titleMedium
                color: tile.titleColor
            }
            StyledText {
                Accessible.ignored: true
                width: parent.width
                visible: tile.subtitle !== ""
                text: tile.subtitle
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                maximumLineCount: 2
            }
        }

        Loader {
            id: trailingLoader
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: tile.trailing
        }
    }

    background: Rectangle {
        radius: 12
        color: tile.selected ? Theme.secondaryContainer : "transparent"
        StateLayer {
            radius: 12
            color: Theme.onSurface
            hovered: tile.interactive && tile.hovered
            pressed: tile.interactive && tile.pressed
            focused: tile.visualFocus
            pressPoint: Qt.point(tile.pressX, tile.pressY)
        }
    }
}
