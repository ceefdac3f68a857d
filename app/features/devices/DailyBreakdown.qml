import QtQuick
import Draviks.Material

// One box per day of the range with the gangs that ran that day.
Column {
    id: breakdown

    property var days: []

    spacing: 8

    Rectangle {
        objectName: "consumption.noHistory"
        visible: breakdown.days.length === 0
        width: parent.width
        height: 64
        radius: 16
        color: Theme.surfaceContainerLow
        Row {
            anchors.centerIn: parent
            spacing: 8
            Icon { name: "history"; color: Theme.onSurfaceVariant }
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                text: "No historical usage found for this period."
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
        }
    }

    StyledText {
        visible: breakdown.days.length > 0
        text: "Daily breakdown"
        textStyle: Theme.titleMedium
        color: Theme.onSurface
    }

    Repeater {
        model: breakdown.days
        Rectangle {
            required property var modelData
            required property int index
            objectName: "consumption.day." + index
            width: breakdown.width
            height: dayColumn.implicitHeight + 24
            radius: 16
            color: Theme.surfaceContainerLow
            Column {
                id: dayColumn
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8
                StyledText {
                    text: modelData.date
                    textStyle: Theme.labelLarge
                    color: Theme.onSurface
                }
                Flow {
                    visible: modelData.chips.length > 0
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: modelData.chips
                        InfoChip {
                            required property string modelData
                            iconName: "bolt"
                            tint: Theme.secondary
                            text: modelData
                        }
                    }
                }
            }
        }
    }
}
