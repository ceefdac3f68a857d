import QtQuick
import Draviks.Material

// The failure of the form's last backend call: orange with a no-Wi-Fi icon for a network
// problem, else the theme's error colour with an error icon.
Rectangle {
    id: box

    property string message: ""
    property bool network: false
    readonly property color accent: network ? "#FF9800" : Theme.error
    readonly property color textColor: network ? "#F57C00" : Theme.error

    // A reader speaks a notification as it shows (Orca speaks no other role on showing).
    Accessible.role: Accessible.Notification
    Accessible.name: message
    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: Qt.rgba(accent.r, accent.g, accent.b, 0.1)
    border.width: 1
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.3)

    Row {
        id: row
        anchors.centerIn: parent
        width: Math.min(implicitWidth, box.width - 24)
        spacing: 8

        Icon {
            id: icon
            objectName: "errorBox.icon"
            anchors.verticalCenter: parent.verticalCenter
            name: box.network ? "wifi_off" : "error"
            size: 20
            color: box.accent
        }
        StyledText {
            id: label
            objectName: "errorBox.text"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, box.width - 24 - icon.width - row.spacing)
            text: box.message
            Accessible.ignored: true
            // The message may be the server's own words: never read as markup.
            textFormat: Text.PlainText
            textStyle: Theme.bodyMedium
            color: box.textColor
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            lineHeightMode: Text.ProportionalHeight
            lineHeight: textStyle.height
        }
    }
}
