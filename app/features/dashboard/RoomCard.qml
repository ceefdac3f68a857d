import QtQuick
import Draviks.Material

// One room: its symbol, name and device count, then the lights tile and the air and
// climate readings when the room has them. A tap on the card does nothing, so it is the
// plain card: the pressable one's press, focus and haptic parts would be made for each room.
Card {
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

        // Each part is made in the first room of this card that shows it and kept for the
        // rooms the card is given later: most rooms show one of the two, or neither.
        Loader {
            visible: card.room.hasLights === true
            active: visible || item !== null
            width: parent.width
            sourceComponent: LightsTile {
                objectName: card.objectName + ".lights"
                lightsOn: card.room.lightsOn === true
                offline: card.room.lightsOffline === true
                onTapped: card.toggleLights()
            }
        }

        Loader {
            visible: !!card.room.environment
            active: visible || item !== null
            width: parent.width
            sourceComponent: EnvironmentSection {
                objectName: card.objectName + ".environment"
                environment: card.room.environment || null
                onAirQualityTapped: card.showAirQuality()
            }
        }
    }
}
