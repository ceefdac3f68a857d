import QtQuick
import Draviks.Material
import Draviks.Profile

// An integration's logo drawn in the primary colour in a box of primary-container at 30 %.
Rectangle {
    id: box

    property string source: ""
    property real logoSize: 24
    property real inset: 8

    implicitWidth: logoSize + 2 * inset
    implicitHeight: logoSize + 2 * inset
    color: Qt.rgba(Theme.primaryContainer.r, Theme.primaryContainer.g, Theme.primaryContainer.b, 0.3)

    TintedSvg {
        objectName: "integrationLogo.image"
        anchors.centerIn: parent
        width: box.logoSize
        height: box.logoSize
        source: box.source !== "" ? Qt.resolvedUrl(box.source) : ""
        color: Theme.primary
    }
}
