import QtQuick
import Draviks.Material

// A badge: a 6-unit dot without text, else a 16-unit pill with the text in label small
// (weight 600), error fill.
Rectangle {
    id: badge
    property string text: ""
    readonly property bool small: text === ""

    implicitWidth: small ? 6 : Math.max(16, label.implicitWidth + 8)
    implicitHeight: small ? 6 : 16
    radius: height / 2
    color: Theme.error

    StyledText {
        id: label
        anchors.centerIn: parent
        visible: !badge.small
        text: badge.text
        textStyle: Theme.labelSmall
        weight: 600
        color: Theme.onError
        lineHeight: 16
    }
}
