import QtQuick
import Draviks.Material
import Draviks.Widgets

// One room: its symbol, name and device count, then the lights tile and the air and
// climate readings when the room has them.
ExpressiveCard {
    id: card

    // {id, name, symbol, deviceCount, hasLights, lightsOn, lightsOffline, environment}
    property var room: ({})
    signal toggleLights()
    signal showAirQuality()

    contentPadding: 16

    Column {
        id: column
        width: card.availableWidth
        spacing: 16

        Item {
            width: parent.width
            height: 48
            Rectangle {
                id: symbolBox
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                radius: 14
                color: Theme.primaryContainer
                Icon {
                    anchors.centerIn: parent
                    name: card.room.symbol || "house"
                    color: Theme.onPrimaryContainer
                }
            }
            Column {
                anchors.left: symbolBox.right
                anchors.leftMargin: 12
                anchors.right: settings.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                StyledText {
                    objectName: card.objectName + ".name"
                    width: parent.width
                    text: card.room.name || ""
                    textStyle: Theme.titleMedium
                    weight: 600
                    color: Theme.onSurface
                }
                Rectangle {
                    width: countText.implicitWidth + 16
                    height: 22
                    radius: 11
                    color: Theme.secondaryContainer
                    StyledText {
                        id: countText
                        objectName: card.objectName + ".deviceCount"
                        anchors.centerIn: parent
                        text: card.room.deviceCount || ""
                        textStyle: Theme.labelSmall
                        color: Theme.onSecondaryContainer
                    }
                }
            }
            IconButton {
                id: settings
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                iconName: "settings"
                Accessible.name: "Settings"
                Accessible.description: card.room.name || ""
            }
        }

        LightsTile {
            objectName: card.objectName + ".lights"
            visible: card.room.hasLights === true
            width: parent.width
            lightsOn: card.room.lightsOn === true
            offline: card.room.lightsOffline === true
            onTapped: card.toggleLights()
        }

        EnvironmentSection {
            objectName: card.objectName + ".environment"
            visible: !!card.room.environment
            width: parent.width
            environment: card.room.environment || null
            onAirQualityTapped: card.showAirQuality()
        }
    }
}
