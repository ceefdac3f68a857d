import QtQuick
import Draviks.Material

// A room's "Air and Climate" readings: whether the sensor is live, then temperature,
// humidity and air quality side by side, each in its band colour.
Column {
    id: section

    // {connected, temperature, temperatureColor, humidity, humidityColor, airQuality, airQualityColor}
    property var environment: null
    signal airQualityTapped()

    spacing: 12

    Item {
        width: parent.width
        height: 28
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "sensors"
                size: 20
                color: Theme.primary
            }
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Air and Climate"
                textStyle: Theme.titleSmall
                weight: 600
                color: Theme.onSurface
            }
        }
        Rectangle {
            readonly property color tint: section.environment && section.environment.connected ? "#4CAF50" : Theme.error
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: liveRow.implicitWidth + 16
            height: 24
            radius: 12
            color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)
            Row {
                id: liveRow
                anchors.centerIn: parent
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: parent.parent.tint
                }
                StyledText {
                    objectName: section.objectName + ".status"
                    anchors.verticalCenter: parent.verticalCenter
                    text: section.environment && section.environment.connected ? "Live" : "Offline"
                    textStyle: Theme.labelSmall
                    weight: 600
                    color: Theme.readableOn(parent.parent.tint, Qt.tint(Theme.surfaceContainerHighest, parent.parent.color))
                }
            }
        }
    }

    Row {
        id: tiles
        width: parent.width
        spacing: 8
        readonly property real tileWidth: (width - 2 * spacing) / 3

        ReadingTile {
            objectName: section.objectName + ".temperature"
            width: tiles.tileWidth
            symbol: "thermostat"
            value: section.environment ? section.environment.temperature : ""
            label: "Temp"
            tint: section.environment ? section.environment.temperatureColor : Theme.primary
        }
        ReadingTile {
            objectName: section.objectName + ".humidity"
            width: tiles.tileWidth
            symbol: "water_drop"
            value: section.environment ? section.environment.humidity : ""
            label: "Humidity"
            tint: section.environment ? section.environment.humidityColor : Theme.primary
        }
        ReadingTile {
            objectName: section.objectName + ".airQuality"
            width: tiles.tileWidth
            symbol: "air"
            value: section.environment ? section.environment.airQuality : ""
            label: "Air"
            interactive: true
            tint: section.environment ? section.environment.airQualityColor : Theme.primary
            onTapped: section.airQualityTapped()
        }
    }
}
