import QtQuick
import Draviks.Material

// One reminder: status tile, name and device, delete button, time row with the status chip
// and, for chosen gangs, a gang row. Not tappable. Laid out by rows and columns of fixed
// widths rather than layouts: a long list makes many cards.
Card {
    id: card
    property var reminder: ({})
    signal deleteClicked()

    contentPadding: 16

    Column {
        id: body
        width: card.availableWidth
        spacing: 12

        Row {
            spacing: 12
            ToneIconTile {
                id: tile
                anchors.verticalCenter: parent.verticalCenter
                tone: card.reminder.statusTone
                iconName: card.reminder.statusIcon
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: body.width - tile.width - deleteButton.width - 2 * parent.spacing
                spacing: 2
                StyledText {
                    objectName: card.objectName + ".name"
                    width: parent.width
                    text: card.reminder.name
                    textStyle: Theme.titleMedium
                    weight: 700
                    color: Theme.onSurface
                }
                StyledText {
                    objectName: card.objectName + ".device"
                    width: parent.width
                    text: card.reminder.deviceName
                    textStyle: Theme.bodyMedium
                    color: Theme.onSurfaceVariant
                }
            }
            IconButton {
                id: deleteButton
                objectName: card.objectName + ".delete"
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: "Delete " + card.reminder.name
                iconName: "delete"
                iconColor: Theme.error
                onClicked: card.deleteClicked()
            }
        }
        // Each detail row's parts sit on whole pixels, centred on the row.
        Row {
            spacing: 8
            Icon {
                id: timeIcon
                y: Math.round((parent.height - height) / 2)
                name: "schedule"
                size: 18
                color: Theme.onSurfaceVariant
            }
            StyledText {
                objectName: card.objectName + ".time"
                y: Math.round((parent.height - height) / 2)
                width: body.width - timeIcon.width - status.width - 2 * parent.spacing
                text: card.reminder.timeText
                textStyle: Theme.bodyMedium
                color: Theme.onSurface
            }
            StatusChip {
                id: status
                width: Math.round(implicitWidth)
                objectName: card.objectName + ".status"
                y: Math.round((parent.height - height) / 2)
                tone: card.reminder.statusTone
                text: card.reminder.statusLabel
            }
        }
        Row {
            visible: card.reminder.gangText !== ""
            spacing: 8
            Icon {
                id: gangIcon
                y: Math.round((parent.height - height) / 2)
                name: "electrical_services"
                size: 18
                color: Theme.onSurfaceVariant
            }
            StyledText {
                objectName: card.objectName + ".gangs"
                y: Math.round((parent.height - height) / 2)
                width: body.width - gangIcon.width - parent.spacing
                text: card.reminder.gangText
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
        }
    }
}
