import QtQuick
import Draviks.Material

// A card of the analytics page: a glyph in a tinted square, a title with an optional
// subtitle, an optional item at the header's end, then the card's own content.
Item {
    id: card

    property int glyph: 0
    property color glyphColor: Theme.onPrimaryContainer
    property color glyphBackground: Theme.primaryContainer
    property string title: ""
    property string subtitle: ""
    property Item headerEnd: null
    default property alias content: body.data

    implicitHeight: column.implicitHeight + 40

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.surfaceContainerHigh
        border.width: 1
        border.color: Qt.rgba(Theme.outlineVariant.r, Theme.outlineVariant.g, Theme.outlineVariant.b, 0.5)
    }

    Column {
        id: column
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 16

        Item {
            width: parent.width
            height: Math.max(glyphBox.height, titles.implicitHeight)
            Rectangle {
                id: glyphBox
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 12
                color: card.glyphBackground
                Icon {
                    anchors.centerIn: parent
                    codePoint: card.glyph
                    color: card.glyphColor
                }
            }
            Column {
                id: titles
                anchors.left: glyphBox.right
                anchors.leftMargin: 12
                anchors.right: endSlot.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                StyledText {
                    width: parent.width
                    text: card.title
                    textStyle: Theme.titleMedium
                    weight: 600
                    color: Theme.onSurface
                }
                StyledText {
                    objectName: card.objectName !== "" ? card.objectName + ".subtitle" : ""
                    visible: card.subtitle !== ""
                    width: parent.width
                    text: card.subtitle
                    textStyle: Theme.bodySmall
                    color: Theme.onSurfaceVariant
                }
            }
            Item {
                id: endSlot
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: card.headerEnd ? card.headerEnd.implicitWidth : 0
                height: card.headerEnd ? card.headerEnd.implicitHeight : 0
            }
        }

        Column {
            id: body
            width: parent.width
            spacing: 12
        }
    }

    onHeaderEndChanged: if (headerEnd) headerEnd.parent = endSlot
}
