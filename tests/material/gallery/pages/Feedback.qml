import QtQuick
import Draviks.Material

Rectangle {
    color: Theme.surface
    Column {
        x: 24; y: 24; spacing: 20
        StyledText { text: "Progress"; textStyle: Theme.titleMedium }
        LinearProgressIndicator { width: 400; value: 0.6 }
        LinearProgressIndicator { width: 400; indeterminate: true }
        Row { spacing: 32
            CircularProgressIndicator { indeterminate: false; value: 0.7; trackColor: Theme.surfaceContainerHighest }
            CircularProgressIndicator { }
            LoadingIndicator { }
            LoadingIndicator { width: 24; height: 24 }
        }
        StyledText { text: "Tooltip"; textStyle: Theme.titleMedium }
        Item { width: 200; height: 60
            IconButton { id: anchorButton; iconName: "query_stats" }
            ToolTip { parent: anchorButton; visible: true; text: "Usage & Consumption"; delay: 0 }
        }
        StyledText { text: "Pull to refresh (mid-pull and refreshing)"; textStyle: Theme.titleMedium }
        Row { spacing: 24
            Rectangle { width: 200; height: 120; color: Theme.surfaceContainerLow; radius: 12
                ListView { id: list1; anchors.fill: parent; model: 3; delegate: StyledText { text: "Row " + index; height: 32 } }
                PullToRefresh { target: list1; refreshing: true }
            }
        }
    }
    Component.onCompleted: {
        Messenger.showSnackBar("Error toggling device: Request timed out. Please check your internet connection and try again.", 4000, Theme.error, Theme.onError)
    }
}
