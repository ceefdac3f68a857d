import QtQuick
import Draviks.Material
import Draviks.Dashboard

// "Air Quality Details" for one room's sensor: the index with its band, the particulate
// readings and the health recommendations of the index's band.
Item {
    id: screen
    objectName: "aqiDetailScreen"

    property real aqi: 0
    property real pm25: 0
    property real pm10: 0
    property real pm1: 0

    AirQualityDetails {
        id: details
        aqi: screen.aqi
        pm25: screen.pm25
        pm10: screen.pm10
        pm1: screen.pm1
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "aqiDetailScreen.bar"
        z: 1
        width: parent.width
        title: "Air Quality Details"
        scrolledUnder: list.contentY > 0
    }

    Flickable {
        id: list
        ScrollBar.vertical: ScrollBar {}
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(list.width, 760)

            Card {
                id: overview
                objectName: "aqiDetailScreen.overview"
                width: parent.width
                contentPadding: 20
                color: Qt.tint(Theme.surfaceContainerHighest, Qt.rgba(details.color.r, details.color.g, details.color.b, 0.15))

                Column {
                    width: overview.availableWidth
                    spacing: 12
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "air"
                        size: 48
                        color: details.color
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 8
                        StyledText {
                            id: aqiValue
                            objectName: "aqiDetailScreen.aqi"
                            // An index far out of range is elided inside the card.
                            width: Math.min(implicitWidth, overview.availableWidth - aqiUnit.implicitWidth - 8)
                            text: details.aqiText
                            textStyle: Theme.displayMedium
                            weight: 700
                            color: details.color
                        }
                        StyledText {
                            id: aqiUnit
                            anchors.baseline: aqiValue.baseline
                            text: "AQI"
                            textStyle: Theme.titleLarge
                            weight: 600
                            color: details.color
                        }
                    }
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: bandText.implicitWidth + 24
                        height: 32
                        radius: 16
                        color: Qt.rgba(details.color.r, details.color.g, details.color.b, 0.2)
                        StyledText {
                            id: bandText
                            objectName: "aqiDetailScreen.band"
                            anchors.centerIn: parent
                            text: details.label
                            textStyle: Theme.labelLarge
                            weight: 600
                            color: details.color
                        }
                    }
                    StyledText {
                        objectName: "aqiDetailScreen.statement"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: details.statement
                        textStyle: Theme.bodyMedium
                        color: Theme.onSurfaceVariant
                        wrapMode: Text.Wrap
                        elide: Text.ElideNone
                    }
                }
            }

            StyledText {
                x: 16
                width: parent.width - 32
                topPadding: 16
                bottomPadding: 4
                text: "Particulate Matter Details"
                textStyle: Theme.titleMedium
                weight: 600
                color: Theme.onSurface
            }

            Repeater {
                model: details.particulates
                delegate: ParticulateCard {
                    required property var modelData
                    required property int index
                    objectName: "aqiDetailScreen.pm." + index
                    width: column.width
                    reading: modelData
                }
            }

            Card {
                id: health
                objectName: "aqiDetailScreen.health"
                width: parent.width
                contentPadding: 20

                Column {
                    width: health.availableWidth
                    spacing: 12
                    Row {
                        spacing: 8
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "health_and_safety"
                            color: Theme.primary
                        }
                        StyledText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Health Recommendations"
                            textStyle: Theme.titleMedium
                            weight: 600
                            color: Theme.onSurface
                        }
                    }
                    Repeater {
                        model: details.recommendations
                        delegate: Row {
                            required property string modelData
                            required property int index
                            width: parent.width
                            spacing: 10
                            Rectangle {
                                y: 8
                                width: 6
                                height: 6
                                radius: 3
                                color: details.color
                            }
                            StyledText {
                                objectName: "aqiDetailScreen.recommendation." + index
                                width: parent.width - 16
                                text: modelData
                                textStyle: Theme.bodyMedium
                                color: Theme.onSurface
                                wrapMode: Text.Wrap
                                elide: Text.ElideNone
                            }
                        }
                    }
                }
            }
        }
    }
}
