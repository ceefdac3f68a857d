import QtQuick
import Draviks.Material

// One reading of a room's sensor: a symbol, the value and its label, all in the band colour;
// the texts in as deep (or light) a tone of it as reading them on the tile needs.
Pressable {
    id: tile

    // Read as its label and value; one that opens more is a button.
    Accessible.role: interactive ? Accessible.Button : Accessible.StaticText
    Accessible.name: label + " " + value
    property string symbol: ""
    property string value: ""
    property string label: ""
    property color tint: Theme.primary
    // What the tile is drawn on (the card's colour).
    property color backdrop: Theme.surfaceContainerHighest
    readonly property color textColor: Theme.readableOn(tint, Qt.tint(backdrop, color))

    implicitHeight: content.implicitHeight + 24
    radius: 16
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
    borderWidth: 1
    borderColor: Qt.rgba(tint.r, tint.g, tint.b, 0.3)
    stateColor: tint
    interactive: false

    Column {
        id: content
        anchors.centerIn: parent
        // As wide as the tile allows: a reading far out of range is elided, not drawn outside.
        width: tile.width - 16
        spacing: 4
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: tile.symbol
            size: 22
            color: tile.tint
        }
        StyledText {
            objectName: tile.objectName + ".value"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.value
            Accessible.ignored: true
            textStyle: Theme.titleMedium
            weight: 700
            color: tile.textColor
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.label
            Accessible.ignored: true
            textStyle: Theme.labelSmall
            color: tile.textColor
        }
    }
}
