import QtQuick
import Draviks.Material
import "tones.js" as Tones

// The tinted square at a card's start.
Rectangle {
    property string tone: "primary"
    property string iconName: ""
    readonly property color toneColor: Tones.toneColor(tone, Theme.primary)

    width: 48
    height: 48
    radius: 14
    color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.15)

    Icon {
        anchors.centerIn: parent
        name: parent.iconName
        color: parent.toneColor
    }
}
