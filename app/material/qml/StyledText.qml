import QtQuick
import Draviks.Material

// Text in one role of the theme's type scale.
Text {
    // Typed, so that the font bindings below are compiled rather than looked up at run time.
    property textStyle textStyle: Theme.bodyMedium
    property int weight: textStyle.weight

    color: Theme.onSurface
    font.family: textStyle.family
    font.pixelSize: textStyle.size
    font.weight: weight
    font.letterSpacing: textStyle.letterSpacing
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.round(textStyle.lineHeight)
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
    // Read as what it says. A control that shows it as its label ignores it: the control
    // carries the name.
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
