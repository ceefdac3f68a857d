import QtQuick
import Draviks.Material
import "tones.js" as Tones

// The small status label at the end of a card's detail row.
Rectangle {
    id: chip
    property string tone: "primary"
    property string text: ""
    readonly property color toneColor: Tones.toneColor(tone, Theme.primary)

    implicitWidth: label.implicitWidth + 20
    implicitHeight: 24
    radius: 12
    color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.15)

    StyledText {
        id: label
        objectName: chip.objectName !== "" ? chip.objectName + ".label" : ""
        anchors.centerIn: parent
        text: chip.text
        textStyle: Theme.labelMedium
        weight: 600
        color: chip.toneColor
    }
}
