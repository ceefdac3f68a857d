import QtQuick
import Draviks.Material

// Today, this week or the last 30 days.
Flow {
    id: selector

    property string range: "day"
    signal chosen(string value)

    spacing: 8

    Repeater {
        model: [
            { value: "day", label: "Today", icon: "calendar_today" },
            { value: "week", label: "This Week", icon: "date_range" },
            { value: "month", label: "30 Days", icon: "calendar_month" },
        ]
        ChoiceChip {
            required property var modelData
            objectName: "consumption.range." + modelData.value
            text: modelData.label
            iconName: modelData.icon
            checked: selector.range === modelData.value
            onClicked: selector.chosen(modelData.value)
        }
    }
}
