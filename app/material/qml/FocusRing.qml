import QtQuick
import Draviks.Material

// The keyboard focus indicator: a 3-unit ring in the secondary colour, 2 units outside the
// shape it fills (its parent), while `shown`. `inset` moves it inside instead, where the
// space around a control is clipped (segments of a segmented button).
Rectangle {
    property bool shown: false
    property real shapeRadius: 0
    property real inset: -5

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: inset
    radius: shapeRadius > 0 ? Math.max(0, shapeRadius - inset) : 0
    visible: shown
    color: "transparent"
    border.width: 3
    border.color: Theme.secondary
}
