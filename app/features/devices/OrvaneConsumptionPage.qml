import QtQuick
import Draviks.Material
import Draviks.Widgets
import Draviks.Devices

// How long each gang of a switch has been on: per range, per day, running now; exports.
Item {
    id: page
    objectName: "consumptionPage"

    property var device: null

    OrvaneConsumptionPageState {
        id: usage
        device: page.device
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "consumption.bar"
        z: 1
        width: parent.width
        title: "Usage & Consumption"
        scrolledUnder: bodyLoader.item && bodyLoader.item.contentY !== undefined && bodyLoader.item.contentY > 0

        IconButton {
            objectName: "consumption.refresh"
            iconName: "refresh"
            iconColor: Theme.onSurface
            toolTip: "Refresh"
            enabled: !usage.loading
            onClicked: usage.loadSummary()
        }
    }

    Loader {
        id: bodyLoader
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        sourceComponent: {
            switch (usage.body) {
            case "loading": return loadingView
            case "error": return errorView
            case "empty": return emptyView
            default: return summaryView
            }
        }
    }

    Component {
        id: loadingView
        Item {
            objectName: "consumption.loading"
            LoadingIndicator { anchors.centerIn: parent }
        }
    }

    Component {
        id: errorView
        Item {
            Column {
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 12
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "info"
                    size: 48
                    color: Theme.error
                }
                StyledText {
                    objectName: "consumption.error"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: usage.errorMessage
                    textStyle: Theme.bodyLarge
                    color: Theme.onSurface
                }
                FilledButton {
                    objectName: "consumption.tryAgain"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Try again"
                    onClicked: usage.loadSummary()
                }
            }
        }
    }

    Component {
        id: emptyView
        Item {
            StyledText {
                objectName: "consumption.empty"
                anchors.centerIn: parent
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "No consumption data yet. Toggle a gang to begin tracking."
                textStyle: Theme.bodyLarge
                color: Theme.onSurfaceVariant
            }
        }
    }

    Component {
        id: summaryView
        ExpressiveRefreshIndicator {
            onRefresh: () => usage.loadSummary()
            Flickable {
                id: list
                objectName: "consumption.list"
                ScrollBar.vertical: ScrollBar {}
                anchors.fill: parent
                // Always scrollable, so it can always be pulled.
                contentHeight: Math.max(content.implicitHeight + 32, height + 1)
                clip: true

                Column {
                    id: content
                    x: 16
                    y: 8
                    width: list.width - 32
                    spacing: 16

                    RangeSelector {
                        width: parent.width
                        range: usage.range
                        onChosen: (value) => usage.chooseRange(value)
                    }
                    SummaryCard {
                        width: parent.width
                        deviceName: usage.deviceName
                        rangeLine: usage.rangeLine
                        totals: usage.gangTotals
                    }
                    DailyBreakdown {
                        width: parent.width
                        days: usage.days
                    }
                    LiveMonitoringCard {
                        width: parent.width
                        sessions: usage.sessions
                        onRefresh: usage.refreshLiveSessions()
                    }
                    ExportCard {
                        width: parent.width
                        exporting: usage.exporting
                        onCopyCsv: usage.exportCsv()
                        onCopyRange: usage.copyRange()
                    }
                }
            }
        }
    }
}
