import QtQuick
import QtQuick.Templates as T
import Draviks.Material

// The theme's card: surface-container-highest fill, corner radius 24, a 1-px outline-variant
// border at 50 %, no elevation, outer margin 16 horizontal and 8 vertical. Children go
// inside the card's border.
T.Control {
    id: control
    property color color: Theme.surfaceContainerHighest
    property real cornerRadius: 24
    property real elevation: 0
    property real contentPadding: 0
    default property alias content: holder.data

    leftInset: 16
    rightInset: 16
    topInset: 8
    bottomInset: 8
    leftPadding: leftInset + contentPadding
    rightPadding: rightInset + contentPadding
    topPadding: topInset + contentPadding
    bottomPadding: bottomInset + contentPadding
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    // Only a frame: a reader meets what it holds.
    Accessible.ignored: true

    contentItem: Item {
        id: holder
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }

    // The fill is the background itself, with the shadow of a raised card behind it: a long
    // list holds many cards, and they rest flat.
    background: Rectangle {
        radius: control.cornerRadius
        color: control.color
        border.width: 1
        border.color: Qt.rgba(Theme.outlineVariant.r, Theme.outlineVariant.g, Theme.outlineVariant.b, 0.5)
        Loader {
            z: -1
            anchors.fill: parent
            active: control.elevation > 0
            sourceComponent: Shadow {
                radius: control.cornerRadius
                elevation: control.elevation
            }
        }
    }
}
