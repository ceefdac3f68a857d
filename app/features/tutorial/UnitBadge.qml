import QtQuick
import Draviks.Material

// A small pill on a unit card.
Rectangle {
    property string text: ""
    property bool emphasised: false

    width: label.implicitWidth + 20
    height: 26
    radius: 13
    color: emphasised ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.28) : Qt.rgba(1, 1, 1, 0.12)

    StyledText {
        id: label
        anchors.centerIn: parent
        text: parent.text
        textStyle: Theme.labelSmall
        weight: 600
        color: "white"
    }
}
