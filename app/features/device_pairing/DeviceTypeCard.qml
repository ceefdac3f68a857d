import QtQuick
import Draviks.Material
import Draviks.Widgets

// One device line's card: its symbol on a 10 % tint of the accent, title, subtitle, arrow.
ExpressiveCard {
    id: typeCard

    property string title: ""
    property string subtitle: ""
    property string icon: ""
    property color accent: Theme.primary
    signal chosen()

    implicitHeight: 96
    onTap: () => typeCard.chosen()
    Accessible.name: title
    Accessible.description: subtitle

    Row {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        Rectangle {
            width: 56
            height: 56
            radius: 16
            anchors.verticalCenter: parent.verticalCenter
            color: Qt.rgba(typeCard.accent.r, typeCard.accent.g, typeCard.accent.b, 0.1)
            Icon {
                anchors.centerIn: parent
                name: typeCard.icon
                size: 30
                color: typeCard.accent
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 56 - 24 - 2 * parent.spacing
            spacing: 4
            StyledText {
                width: parent.width
                text: typeCard.title
                textStyle: Theme.titleMedium
                weight: 700
                color: Theme.onSurface
            }
            StyledText {
                width: parent.width
                text: typeCard.subtitle
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow_forward_ios"
            size: 20
            color: Theme.onSurfaceVariant
        }
    }
}
