import QtQuick
import Draviks.Material

// One particulate reading: a particle symbol and the value in its band colour, the name and
// what the particles do.
Card {
    id: card

    // {name, value, color, description}
    property var reading: ({})
    readonly property color tint: reading.color || Theme.primary

    contentPadding: 16

    Row {
        width: card.availableWidth
        spacing: 16
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            radius: 14
            color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.15)
            Icon {
                anchors.centerIn: parent
                name: "grain"
                color: card.tint
            }
        }
        Column {
            width: parent.width - 64
            spacing: 4
            Item {
                width: parent.width
                height: nameText.implicitHeight
                StyledText {
                    id: nameText
                    text: card.reading.name || ""
                    textStyle: Theme.titleMedium
                    weight: 600
                    color: Theme.onSurface
                }
                StyledText {
                    objectName: card.objectName + ".value"
                    anchors.right: parent.right
                    // Half the row at most, so that a reading far out of range is elided.
                    width: Math.min(implicitWidth, parent.width / 2)
                    horizontalAlignment: Text.AlignRight
                    text: card.reading.value || ""
                    textStyle: Theme.titleMedium
                    weight: 700
                    color: card.tint
                }
            }
            StyledText {
                width: parent.width
                text: card.reading.description || ""
                textStyle: Theme.bodySmall
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
        }
    }
}
