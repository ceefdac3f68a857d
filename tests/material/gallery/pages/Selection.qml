import QtQuick
import Draviks.Material

Rectangle {
    color: Theme.surface
    Column {
        x: 24; y: 16; spacing: 6
        StyledText { text: "Switches, checkboxes, radio buttons"; textStyle: Theme.titleMedium }
        Row { spacing: 16
            Switch { checked: true }
            Switch { checked: false }
            Switch { checked: true; enabled: false }
            Switch { checked: false; enabled: false }
            CheckBox { checked: true }
            CheckBox { checked: false }
            CheckBox { checkState: Qt.PartiallyChecked; tristate: true }
            CheckBox { checked: true; enabled: false }
            RadioButton { checked: true }
            RadioButton { checked: false }
            CheckBox { checked: true; text: "Living room" }
        }
        StyledText { text: "Sliders"; textStyle: Theme.titleMedium }
        Row { spacing: 24
            Slider { width: 280; from: 0; to: 3; stepSize: 1; snapMode: Slider.SnapAlways; value: 2 }
            Slider { width: 280; from: 0; to: 100; value: 35 }
            Slider { width: 200; value: 0.6; enabled: false }
        }
        StyledText { text: "Chips"; textStyle: Theme.titleMedium }
        Row { spacing: 8
            FilterChip { text: "All"; checked: true }
            FilterChip { text: "Living Room"; iconName: "home" }
            FilterChip { text: "Kitchen"; iconName: "home"; checked: true }
            ChoiceChip { text: "Today"; iconName: "today"; checked: true }
            ChoiceChip { text: "This Week"; iconName: "date_range" }
            ChoiceChip { text: "30 Days"; iconName: "calendar_month" }
            FilterChip { text: "Disabled"; enabled: false }
        }
        StyledText { text: "Segmented button"; textStyle: Theme.titleMedium }
        SegmentedButton {
            width: 420
            selected: "week"
            segments: [{ value: "day", label: "Day", icon: "today" }, { value: "week", label: "Week", icon: "date_range" }, { value: "month", label: "Month", icon: "calendar_month" }]
        }
        SegmentedButton {
            width: 300
            selected: "on"
            segments: [{ value: "on", label: "On" }, { value: "off", label: "Off" }]
        }
        StyledText { text: "Badges and avatars"; textStyle: Theme.titleMedium }
        Row { spacing: 24
            Item { width: 24; height: 24; Icon { name: "notifications" } Badge { x: 14; y: 0 } }
            Item { width: 24; height: 24; Icon { name: "mail" } Badge { x: 12; y: -4; text: "3" } }
            Item { width: 24; height: 24; Icon { name: "devices" } Badge { x: 12; y: -4; text: "999+" } }
            Avatar { avatarRadius: 20 }
            Avatar { avatarRadius: 20; initials: "AK" }
            Avatar { avatarRadius: 50; color: Theme.primary; contentColor: Theme.onPrimary }
        }
    }
}
