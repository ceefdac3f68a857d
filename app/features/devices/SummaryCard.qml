import QtQuick
import Draviks.Material

// The device, the range and the hours on per gang.
Card {
    id: summary

    property string deviceName: ""
    property string rangeLine: ""
    property var totals: []

    color: Theme.surfaceContainerLow
    contentPadding: 16
    leftInset: 0
    rightInset: 0

    Column {
        id: column
        width: parent.width
        spacing: 12

        Row {
            spacing: 12
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: 0xE4FB
                color: Theme.primary
                size: 28
            }
            Column {
                StyledText {
                    objectName: "consumption.deviceName"
                    text: summary.deviceName
                    textStyle: Theme.titleMedium
                    color: Theme.onSurface
                }
                StyledText {
                    objectName: "consumption.rangeLine"
                    text: summary.rangeLine
                    textStyle: Theme.bodyMedium
                    color: Theme.onSurfaceVariant
                }
            }
        }

        Divider {
            visible: summary.totals.length > 0
            width: parent.width
        }
        StyledText {
            visible: summary.totals.length > 0
            text: "Per Device Usage"
            textStyle: Theme.titleSmall
            color: Theme.onSurface
        }
        Flow {
            objectName: "consumption.totals"
            visible: summary.totals.length > 0
            width: parent.width
            spacing: 8
            Repeater {
                model: summary.totals
                InfoChip {
                    required property string modelData
                    iconName: "schedule"
                    text: modelData
                }
            }
        }
    }
}
