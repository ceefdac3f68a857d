import QtQuick
import Draviks.Material
import Draviks.Units

// The analytics of a unit: energy, device health, occupancy (rental properties only) and
// savings, over a chosen period.
Item {
    id: screen
    objectName: "analyticsPage"

    property var unit: undefined

    PropertyAnalyticsPageState {
        id: analytics
        unit: screen.unit
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "analytics.bar"
        z: 1
        width: parent.width
        title: analytics.title
        scrolledUnder: page.contentY > 0
    }

    Flickable {
        id: page
        ScrollBar.vertical: ScrollBar {}
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(page.width, 760) - 32
            topPadding: 16
            bottomPadding: 24
            spacing: 16

            SegmentedButton {
                objectName: "analytics.period"
                width: parent.width
                segments: analytics.periodSegments
                selected: analytics.period
                onActivated: (value) => analytics.period = value
            }

            AnalyticsCard {
                objectName: "analytics.energy"
                width: parent.width
                glyph: 0xEA0B
                title: "Energy Usage"
                subtitle: analytics.thisPeriodText
                headerEnd: StyledText {
                    objectName: "analytics.energyTotal"
                    text: analytics.energyTotalText
                    textStyle: Theme.headlineSmall
                    weight: 700
                    color: Theme.primary
                }

                Repeater {
                    model: analytics.energyRows
                    delegate: Item {
                        required property var modelData
                        required property int index
                        width: parent ? parent.width : 0
                        height: 28
                        Icon {
                            id: rowIcon
                            anchors.verticalCenter: parent.verticalCenter
                            name: modelData.icon
                            size: 20
                            color: Theme.onSurfaceVariant
                        }
                        StyledText {
                            anchors.left: rowIcon.right
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.label
                            textStyle: Theme.bodyMedium
                            color: Theme.onSurface
                        }
                        StyledText {
                            objectName: "analytics.energyRow." + index
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.valueText
                            textStyle: Theme.bodyMedium
                            weight: 600
                            color: Theme.onSurface
                        }
                    }
                }
                Rectangle {
                    width: parent ? parent.width : 0
                    height: 40
                    radius: 12
                    color: Qt.rgba(Theme.primaryContainer.r, Theme.primaryContainer.g, Theme.primaryContainer.b, 0.4)
                    Row {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "trending_down"
                            size: 20
                            color: Theme.primary
                        }
                        StyledText {
                            objectName: "analytics.trend"
                            anchors.verticalCenter: parent.verticalCenter
                            text: analytics.trendText
                            textStyle: Theme.bodyMedium
                            weight: 600
                            color: Theme.primary
                        }
                    }
                }
            }

            AnalyticsCard {
                objectName: "analytics.health"
                width: parent.width
                glyph: 0xE1D5
                glyphBackground: Theme.secondaryContainer
                glyphColor: Theme.onSecondaryContainer
                title: "Device Health"
                headerEnd: Rectangle {
                    implicitWidth: statusText.implicitWidth + 20
                    implicitHeight: 26
                    radius: 13
                    color: analytics.healthStatusColor
                    StyledText {
                        id: statusText
                        objectName: "analytics.healthStatus"
                        anchors.centerIn: parent
                        text: analytics.healthStatus
                        textStyle: Theme.labelMedium
                        weight: 600
                        color: "white"
                    }
                }

                Repeater {
                    model: analytics.healthMetrics
                    delegate: Column {
                        required property var modelData
                        required property int index
                        width: parent ? parent.width : 0
                        spacing: 6
                        Item {
                            width: parent.width
                            height: 20
                            StyledText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.label
                                textStyle: Theme.bodyMedium
                                color: Theme.onSurface
                            }
                            StyledText {
                                objectName: "analytics.metric." + index
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.valueText
                                textStyle: Theme.bodyMedium
                                weight: 600
                                color: Theme.onSurface
                            }
                        }
                        Rectangle {
                            width: parent.width
                            height: 8
                            radius: 4
                            color: Theme.surfaceContainerHighest
                            Rectangle {
                                width: parent.width * modelData.progress
                                height: parent.height
                                radius: 4
                                color: modelData.color
                            }
                        }
                    }
                }
            }

            AnalyticsCard {
                objectName: "analytics.occupancy"
                visible: analytics.showOccupancy
                width: parent.width
                glyph: 0xE549
                glyphBackground: Theme.tertiaryContainer
                glyphColor: Theme.onTertiaryContainer
                title: "Occupancy Stats"

                Grid {
                    id: stats
                    width: parent ? parent.width : 0
                    columns: 2
                    spacing: 12
                    Repeater {
                        model: analytics.occupancyStats
                        delegate: Rectangle {
                            required property var modelData
                            required property int index
                            width: (stats.width - stats.spacing) / 2
                            height: 104
                            radius: 16
                            color: Theme.surfaceContainerHighest
                            Column {
                                anchors.centerIn: parent
                                spacing: 4
                                Icon {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    name: modelData.icon
                                    color: Theme.primary
                                }
                                StyledText {
                                    objectName: "analytics.stat." + index
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: modelData.valueText
                                    textStyle: Theme.titleLarge
                                    weight: 700
                                    color: Theme.onSurface
                                }
                                StyledText {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: modelData.label
                                    textStyle: Theme.labelSmall
                                    color: Theme.onSurfaceVariant
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "analytics.savings"
                width: parent.width
                height: savingsRow.implicitHeight + 40
                radius: 20
                color: Qt.rgba(Theme.primaryContainer.r, Theme.primaryContainer.g, Theme.primaryContainer.b, 0.3)
                border.width: 1
                border.color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.3)
                Item {
                    id: savingsRow
                    x: 20
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 40
                    implicitHeight: Math.max(savingsTexts.implicitHeight, 32)
                    height: implicitHeight
                    Icon {
                        id: savingsIcon
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: 0xE2EB
                        size: 32
                        color: Theme.primary
                    }
                    Column {
                        id: savingsTexts
                        anchors.left: savingsIcon.right
                        anchors.leftMargin: 16
                        anchors.right: savingsAmount.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        StyledText {
                            width: parent.width
                            text: "Estimated Savings"
                            textStyle: Theme.titleMedium
                            weight: 600
                            color: Theme.onSurface
                        }
                        StyledText {
                            objectName: "analytics.savingsText"
                            width: parent.width
                            text: analytics.savingsText
                            textStyle: Theme.bodySmall
                            color: Theme.onSurfaceVariant
                            wrapMode: Text.Wrap
                            elide: Text.ElideNone
                        }
                    }
                    StyledText {
                        id: savingsAmount
                        objectName: "analytics.savingsAmount"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: analytics.savingsAmountText
                        textStyle: Theme.headlineSmall
                        weight: 700
                        color: Theme.primary
                    }
                }
            }
        }
    }
}
