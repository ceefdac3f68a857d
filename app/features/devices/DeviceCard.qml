import QtQuick
import Draviks.Material
import Draviks.Devices

// One device: what it is, whether it is online, its room, and its controls.
Card {
    id: deviceCard

    required property string deviceId
    required property string name
    required property bool online
    required property bool connected
    required property int iconCodePoint
    required property string iconName
    required property bool favorite
    required property bool usageShown
    required property string roomName
    required property bool hasRoom
    required property bool batteryShown
    required property int batteryLevel
    required property int batteryGlyph
    required property bool batteryLow
    required property bool noRoomsNotice
    required property bool missingRoomNotice
    required property bool gangGridShown
    required property bool switchShown
    required property bool switchOn
    required property var gangs
    property var devicesState: null
    readonly property string prefix: "deviceCard." + deviceId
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

            Rectangle {
                width: 44
                height: 44
                anchors.verticalCenter: parent.verticalCenter
                radius: 14
                color: deviceCard.online ? Theme.primaryContainer : Theme.surfaceContainerHighest
                Icon {
                    objectName: deviceCard.prefix + ".icon"
                    anchors.centerIn: parent
                    codePoint: deviceCard.iconCodePoint
                    name: deviceCard.iconName
                    color: deviceCard.online ? Theme.primary : "#9E9E9E"
                }
                Rectangle {
                    objectName: deviceCard.prefix + ".offlineDot"
                    visible: !deviceCard.online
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
                text: deviceCard.name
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
                    filledIcon: deviceCard.favorite
                    iconColor: deviceCard.favorite ? Theme.error : Theme.onSurfaceVariant
                    toolTip: deviceCard.favorite ? "Remove from favorites" : "Add to favorites"
                    // Each card's buttons say which device they act on.
                    Accessible.name: toolTip + " " + deviceCard.name
                    onClicked: deviceCard.devicesState.toggleFavorite(deviceCard.deviceId)
                }
                Loader {
                    active: deviceCard.usageShown
                    sourceComponent: IconButton {
                        objectName: deviceCard.prefix + ".usage"
                        iconCodePoint: 0xE4FB
                        iconColor: Theme.onSurfaceVariant
                        toolTip: "Usage & Consumption"
                        Accessible.name: toolTip + " " + deviceCard.name
                        onClicked: deviceCard.devicesState.openUsage(deviceCard.deviceId)
                    }
                }
                IconButton {
                    objectName: deviceCard.prefix + ".edit"
                    Accessible.name: "Edit " + deviceCard.name
                    iconName: "edit"
                    iconColor: Theme.onSurfaceVariant
                    onClicked: deviceCard.devicesState.openEdit(deviceCard.deviceId)
                }
            }
        }

        Flow {
            width: parent.width
            spacing: 8

            InfoChip {
                objectName: deviceCard.prefix + ".room"
                iconName: "home"
                iconFilled: deviceCard.hasRoom
                text: deviceCard.hasRoom ? deviceCard.roomName : "No Room"
                trailingIconName: deviceCard.hasRoom ? "" : "warning"
                tint: deviceCard.hasRoom ? Theme.primary : deviceCard.amber
            }
            Loader {
                active: deviceCard.batteryShown
                sourceComponent: InfoChip {
                    objectName: deviceCard.prefix + ".battery"
                    iconCodePoint: deviceCard.batteryGlyph
                    text: deviceCard.batteryLevel + "%"
                    tint: deviceCard.batteryLow ? "#F44336" : Theme.secondary
                }
            }
        }

        // The parts below show on some cards only: each is made where it is shown.
        Loader {
            width: parent.width
            active: deviceCard.noRoomsNotice
            sourceComponent: Notice {
                objectName: deviceCard.prefix + ".noRooms"
                iconName: "info"
                text: "No rooms available. Create rooms to organize your devices."
                tint: deviceCard.orange
            }
        }

        Loader {
            width: parent.width
            active: deviceCard.missingRoomNotice
            sourceComponent: Notice {
                objectName: deviceCard.prefix + ".missingRoom"
                iconName: "meeting_room"
                text: "This device is assigned to a room that no longer exists. Update the room assignment."
                tint: deviceCard.orange
            }
        }

        Loader {
            width: parent.width
            active: deviceCard.gangGridShown
            sourceComponent: Column {
                spacing: 12
                Divider {
                    width: parent.width
                }
                Grid {
                    id: gangGrid
                    objectName: deviceCard.prefix + ".gangs"
                    width: parent.width
                    columns: 2
                    columnSpacing: 12
                    rowSpacing: 12

                    // By count, so that a changed gang redraws its cell instead of the whole grid.
                    Repeater {
                        model: deviceCard.gangs.length
                        GangCell {
                            required property int index
                            objectName: "gang." + deviceCard.deviceId + "." + index
                            width: (gangGrid.width - gangGrid.columnSpacing) / 2
                            cell: deviceCard.gangs[index] || ({})
                            enabled: deviceCard.connected
                            onTapped: {
                                if (cell.kind === "fan")
                                    deviceCard.devicesState.openFanControl(deviceCard.deviceId)
                                else
                                    deviceCard.devicesState.tapGang(deviceCard.deviceId, cell.index)
                            }
                        }
                    }
                }
            }
        }

        Loader {
            width: parent.width
            height: active ? 48 : 0
            active: deviceCard.switchShown
            sourceComponent: Item {
                Switch {
                    objectName: deviceCard.prefix + ".switch"
                    Accessible.name: deviceCard.name
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    checked: deviceCard.switchOn
                    enabled: deviceCard.connected
                    onToggled: deviceCard.devicesState.switchDevice(deviceCard.deviceId, checked)
                }
            }
        }
    }
}
