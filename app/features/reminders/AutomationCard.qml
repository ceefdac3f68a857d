import QtQuick
import Draviks.Material

// One automation: status tile, name and room with action, pause or resume and delete
// buttons, and the trigger row with the status chip. Laid out by rows and columns of fixed
// widths rather than layouts: a long list makes many cards.
Card {
    id: card
    property var automation: ({})
    signal toggleClicked()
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
                tone: card.automation.statusTone
                iconName: card.automation.statusIcon
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: body.width - tile.width - toggleButton.width - deleteButton.width - 3 * parent.spacing
                spacing: 2
                StyledText {
                    objectName: card.objectName + ".name"
                    width: parent.width
                    text: card.automation.name
                    textStyle: Theme.titleMedium
                    weight: 700
                    color: Theme.onSurface
                }
                StyledText {
                    objectName: card.objectName + ".description"
                    width: parent.width
                    text: card.automation.description
                    textStyle: Theme.bodyMedium
                    color: Theme.onSurfaceVariant
                }
            }
            IconButton {
                id: toggleButton
                objectName: card.objectName + ".toggle"
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: (card.automation.toggleIcon === "pause" ? "Pause " : "Resume ") + card.automation.name
                iconName: card.automation.toggleIcon
                iconColor: Theme.primary
                onClicked: card.toggleClicked()
            }
            IconButton {
                id: deleteButton
                objectName: card.objectName + ".delete"
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: "Delete " + card.automation.name
                iconName: "delete"
                iconColor: Theme.error
                onClicked: card.deleteClicked()
            }
        }
        // Each detail row's parts sit on whole pixels, centred on the row.
        Row {
            spacing: 8
            Icon {
                id: triggerIcon
                y: Math.round((parent.height - height) / 2)
                name: card.automation.triggerIcon
                size: 18
                color: Theme.onSurfaceVariant
            }
            StyledText {
                objectName: card.objectName + ".trigger"
                y: Math.round((parent.height - height) / 2)
                width: body.width - triggerIcon.width - status.width - 2 * parent.spacing
                text: card.automation.triggerText
                textStyle: Theme.bodyMedium
                color: Theme.onSurface
            }
            StatusChip {
                id: status
                width: Math.round(implicitWidth)
                objectName: card.objectName + ".status"
                y: Math.round((parent.height - height) / 2)
                tone: card.automation.statusTone
                text: card.automation.statusLabel
            }
        }
    }
}
