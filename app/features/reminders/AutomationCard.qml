import QtQuick
import QtQuick.Layouts
import Draviks.Material

// One automation: status tile, name and room with action, pause or resume and delete
// buttons, and the trigger row with the status chip.
Card {
    id: card
    property var automation: ({})
    signal toggleClicked()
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
                tone: card.automation.statusTone
                iconName: card.automation.statusIcon
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                StyledText {
                    objectName: card.objectName + ".name"
                    Layout.fillWidth: true
                    text: card.automation.name
                    textStyle: Theme.titleMedium
                    weight: 700
                    color: Theme.onSurface
                }
                StyledText {
                    objectName: card.objectName + ".description"
                    Layout.fillWidth: true
                    text: card.automation.description
                    textStyle: Theme.bodyMedium
                    color: Theme.onSurfaceVariant
                }
            }
            IconButton {
                objectName: card.objectName + ".toggle"
                Accessible.name: (card.automation.toggleIcon === "pause" ? "Pause " : "Resume ") + card.automation.name
                iconName: card.automation.toggleIcon
                iconColor: Theme.primary
                onClicked: card.toggleClicked()
            }
            IconButton {
                objectName: card.objectName + ".delete"
                Accessible.name: "Delete " + card.automation.name
                iconName: "delete"
                iconColor: Theme.error
                onClicked: card.deleteClicked()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Icon {
                name: card.automation.triggerIcon
                size: 18
                color: Theme.onSurfaceVariant
            }
            StyledText {
                objectName: card.objectName + ".trigger"
                Layout.fillWidth: true
                text: card.automation.triggerText
                textStyle: Theme.bodyMedium
                color: Theme.onSurface
            }
            StatusChip {
                objectName: card.objectName + ".status"
                tone: card.automation.statusTone
                text: card.automation.statusLabel
            }
        }
    }
}
