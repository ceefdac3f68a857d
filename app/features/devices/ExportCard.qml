import QtQuick
import Draviks.Material
import Draviks.Widgets

// The range's CSV and the range line, to the clipboard.
Card {
    id: exportCard

    property bool exporting: false
    signal copyCsv()
    signal copyRange()

    color: Theme.surfaceContainerLow
    contentPadding: 16
    leftInset: 0
    rightInset: 0

    Column {
        id: column
        width: parent.width
        spacing: 12

        StyledText {
            text: "Export data"
            textStyle: Theme.titleMedium
            color: Theme.onSurface
        }
        StyledText {
            width: parent.width
            wrapMode: Text.Wrap
            text: "Download a CSV snapshot of the current range to analyze in Sheets or Excel."
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
        DialogButtonGroup {
            width: parent.width
            primary: FilledButton {
                objectName: "consumption.copyCsv"
                enabled: !exportCard.exporting
                iconName: exportCard.exporting ? "" : "download"
                text: exportCard.exporting ? "Preparing..." : "Copy CSV"
                // The ring stands where the icon stood, the label after it.
                leftPadding: exportCard.exporting ? 16 + 16 + 8 : (hasIcon ? 16 : 24)
                onClicked: exportCard.copyCsv()
                CircularProgressIndicator {
                    objectName: "consumption.copyCsv.progress"
                    visible: exportCard.exporting
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    diameter: 16
                    strokeWidth: 2
                    color: Theme.onSurface
                }
            }
            secondary: TextButton {
                objectName: "consumption.copyRange"
                text: "Copy range"
                onClicked: exportCard.copyRange()
            }
        }
    }
}
