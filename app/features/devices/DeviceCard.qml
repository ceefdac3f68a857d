import QtQuick
import Draviks.Material
import Draviks.Devices

// One device: what it is, whether it is online, its room, and its controls.
Card {
    id: deviceCard

    property var card: ({})
    property var devicesState: null
    readonly property string prefix: "deviceCard." + card.id
    readonly property color amber: "#FFB300"
    readonly property color orange: "#EF6C00"

    objectName: prefix
    color: Theme.surfaceContainerLow
    contentPadding: 16
    leftInset: 0
    rightInset: 0

    Column {
        id: column
        width: parent.width
        spacing: 12

        Row {
            width: parent.width
            spacing: 12

            Item {
                width: 44
                height: 44
                anchors.verticalCenter: parent.verticalCenter
                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: deviceCard.card.online ? Theme.primaryContainer : Theme.surfaceContainerHighest
                }
                Icon {
                    objectName: deviceCard.prefix + ".icon"
                    anchors.centerIn: parent
                    codePoint: deviceCard.card.iconCodePoint
                    name: deviceCard.card.iconName
                    color: deviceCard.card.online ? Theme.primary : "#9E9E9E"
                }
                Rectangle {
                    objectName: deviceCard.prefix + ".offlineDot"
                    visible: !deviceCard.card.online
                    anchors.top: parent.top
                    anchors.right: parent.right
                    width: 10
                    height: 10
                    radius: 5
                    color: "#F44336"
                    border.width: 2
                    border.color: Theme.surfaceContainerLow
                }
            }

            StyledText {
                objectName: deviceCard.prefix + ".name"
                width: parent.width - 44 - 12 - actions.width - 12
                anchors.verticalCenter: parent.verticalCenter
                text: deviceCard.card.name
                textStyle: Theme.titleMedium
                font.weight: Font.Bold
                color: Theme.onSurface
                elide: Text.ElideRight
            }

            Row {
                id: actions
                anchors.verticalCenter: parent.verticalCenter
                IconButton {
                    objectName: deviceCard.prefix + ".favorite"
                    iconName: "favorite"
                    filledIcon: deviceCard.card.favorite
                    iconColor: deviceCard.card.favorite ? Theme.error : Theme.onSurfaceVariant
                    toolTip: deviceCard.card.favorite ? "Remove from favorites" : "Add to favorites"
                    onClicked: deviceCard.devicesState.toggleFavorite(deviceCard.card.id)
                }
                IconButton {
                    objectName: deviceCard.prefix + ".usage"
                    visible: deviceCard.card.usageShown
                    iconCodePoint: 0xE4FB
                    iconColor: Theme.onSurfaceVariant
                    toolTip: "Usage & Consumption"
                    onClicked: deviceCard.devicesState.openUsage(deviceCard.card.id)
                }
                IconButton {
                    objectName: deviceCard.prefix + ".edit"
                    iconName: "edit"
                    iconColor: Theme.onSurfaceVariant
                    onClicked: deviceCard.devicesState.openEdit(deviceCard.card.id)
                }
            }
        }

        Flow {
            width: parent.width
            spacing: 8

            InfoChip {
                objectName: deviceCard.prefix + ".room"
                iconName: "home"
                iconFilled: deviceCard.card.hasRoom
                text: deviceCard.card.hasRoom ? deviceCard.card.roomName : "No Room"
                trailingIconName: deviceCard.card.hasRoom ? "" : "warning"
                tint: deviceCard.card.hasRoom ? Theme.primary : deviceCard.amber
            }
            InfoChip {
                objectName: deviceCard.prefix + ".battery"
                visible: deviceCard.card.batteryShown
                iconCodePoint: deviceCard.card.batteryGlyph
                text: deviceCard.card.batteryLevel + "%"
                tint: deviceCard.card.batteryLow ? "#F44336" : Theme.secondary
            }
        }

        Notice {
            objectName: deviceCard.prefix + ".noRooms"
            visible: deviceCard.card.noRoomsNotice
            width: parent.width
            iconName: "info"
            text: "No rooms available. Create rooms to organize your devices."
            tint: deviceCard.orange
        }

        Notice {
            objectName: deviceCard.prefix + ".missingRoom"
            visible: deviceCard.card.missingRoomNotice
            width: parent.width
            iconName: "meeting_room"
            text: "This device is assigned to a room that no longer exists. Update the room assignment."
            tint: deviceCard.orange
        }

        Divider {
            visible: deviceCard.card.gangGridShown
            width: parent.width
        }

        Grid {
            id: gangGrid
            objectName: deviceCard.prefix + ".gangs"
            visible: deviceCard.card.gangGridShown
            width: parent.width
            columns: 2
            columnSpacing: 12
            rowSpacing: 12

            Repeater {
                model: deviceCard.card.gangGridShown ? deviceCard.card.gangs : []
                GangCell {
                    required property var modelData
                    objectName: "gang." + deviceCard.card.id + "." + modelData.index
                    width: (gangGrid.width - gangGrid.columnSpacing) / 2
                    cell: modelData
                    enabled: deviceCard.card.connected
                    onTapped: {
                        if (modelData.kind === "fan")
                            deviceCard.devicesState.openFanControl(deviceCard.card.id)
                        else
                            deviceCard.devicesState.tapGang(deviceCard.card.id, modelData.index)
                    }
                }
            }
        }

        Item {
            visible: deviceCard.card.switchShown
            width: parent.width
            height: 48
            Switch {
                objectName: deviceCard.prefix + ".switch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                checked: deviceCard.card.switchOn
                enabled: deviceCard.card.connected
                onToggled: deviceCard.devicesState.switchDevice(deviceCard.card.id, checked)
            }
        }
    }
}
