import QtQuick
import Draviks.Material

// A 1-px outline-variant line without extra space.
Rectangle {
    property bool vertical: false
    implicitWidth: vertical ? 1 : 0
    implicitHeight: vertical ? 0 : 1
    color: Theme.outlineVariant
}
