import QtQuick
import Draviks.Material
import Draviks.Widgets

Rectangle {
    color: Theme.surface
    Row {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16
        Rectangle { width: 360; height: parent.height; color: "transparent"
            NoDevicesEmptyState { anchors.fill: parent; onAddDevice: function() {} }
        }
        Rectangle { width: 360; height: parent.height; color: "transparent"
            NetworkErrorWidget { anchors.fill: parent; title: "No Internet Connection"; onRetry: function() {} }
        }
        Column { width: 400; spacing: 12
            Item { width: parent.width; height: 160
                NetworkAwareLoadingWidget { message: "Loading devices..." }
            }
            ExpressiveCard {
                width: parent.width
                onTap: function() {}
                contentPadding: 16
                Column { spacing: 4
                    StyledText { text: "ExpressiveCard"; textStyle: Theme.titleMedium }
                    StyledText { text: "Shrinks to 98 % while pressed"; color: Theme.onSurfaceVariant }
                }
            }
            SegmentedButtonGroup {
                width: parent.width
                selectedSet: ["week"]
                segments: [{ value: "day", label: "Today", icon: "today" }, { value: "week", label: "This Week", icon: "date_range" }, { value: "month", label: "30 Days", icon: "calendar_month" }]
            }
            FormButtonGroup {
                primary: FilledButton { text: "Save" }
                secondary: OutlinedButton { text: "Cancel" }
            }
            DialogButtonGroup {
                width: parent.width
                primary: FilledButton { text: "Create" }
                secondary: TextButton { text: "Cancel" }
            }
        }
    }
}
