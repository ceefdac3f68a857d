import QtQuick
import QtQuick.Layouts
import Draviks.Material

// One reminder: status tile, name and device, delete button, time row with the status chip
// and, for chosen gangs, a gang row. Not tappable.
Card {
    id: card
    property var reminder: ({})
    signal deleteClicked()

    contentPadding: 16

    ColumnLayout {
        id: body
        width: card.availableWidth
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ToneIconTile {
                tone: card.reminder.statusTone
                iconName: card.reminder.statusIcon
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                StyledText {
                    objectName: card.objectName + ".name"
                    Layout.fillWidth: true
                    text: card.reminder.name
                    textStyle: Theme.titleMedium
                    weight: 700
                    color: Theme.onSurface
                }
                StyledText {
                    objectName: card.objectName + ".device"
                    Layout.fillWidth: true
                    text: card.reminder.deviceName
                    textStyle: Theme.bodyMedium
                    color: Theme.onSurfaceVariant
                }
            }
            IconButton {
                objectName: card.objectName + ".delete"
                Accessible.name: "Delete " + card.reminder.name
                iconName: "delete"
                iconColor: Theme.error
                onClicked: card.deleteClicked()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Icon {
                name: "schedule"
                size: 18
                color: Theme.onSurfaceVariant
            }
            StyledText {
                objectName: card.objectName + ".time"
                Layout.fillWidth: true
                text: card.reminder.timeText
                textStyle: Theme.bodyMedium
                color: Theme.onSurface
            }
            StatusChip {
                objectName: card.objectName + ".status"
                tone: card.reminder.statusTone
                text: card.reminder.statusLabel
            }
        }
        RowLayout {
            visible: card.reminder.gangText !== ""
            Layout.fillWidth: true
            spacing: 8
            Icon {
                name: "electrical_services"
                size: 18
                color: Theme.onSurfaceVariant
            }
            StyledText {
                objectName: card.objectName + ".gangs"
                Layout.fillWidth: true
                text: card.reminder.gangText
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
        }
    }
}
