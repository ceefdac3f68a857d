import QtQuick
import Draviks.Material

// A Material Symbols glyph, by code point (0xE326) or by name ("home").
Text {
    id: icon
    property int codePoint: 0
    property string name: ""
    property real size: 24
    property bool filled: false

    text: codePoint > 0 ? String.fromCodePoint(codePoint) : name
    color: Theme.onSurfaceVariant
    font.family: filled ? Theme.filledIconFamily : Theme.iconFamily
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    // A glyph's ligature name is no text for a reader; controls name themselves.
    Accessible.ignored: true
}
