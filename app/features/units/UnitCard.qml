import QtQuick
import Draviks.Material

// One unit: its type, name, badges, address and counts, and a menu of actions. The
// selected card is tinted, outlined in primary and raised.
Item {
    id: card

    // A card item: {id, name, typeLabel, typeIcon, address, isDefault, selected, roomsText, devicesText}.
    property var unit: ({})
    readonly property bool selected: unit.selected === true

    signal tapped()
    signal editChosen()
    signal setDefaultChosen()
    signal deleteChosen()

    implicitHeight: content.implicitHeight + 32

    Shadow {
        anchors.fill: parent
        radius: 20
        elevation: card.selected ? 2 : 0
    }
    // The card's face, pressed to select the unit; its menu button lies above it.
    Pressable {
        objectName: card.objectName + ".tap"
        anchors.fill: parent
        // One unit of the list is the selected one, as with radio buttons.
        Accessible.role: Accessible.RadioButton
        Accessible.name: card.unit.name || ""
        Accessible.description: [card.unit.typeLabel, card.unit.address, card.unit.roomsText, card.unit.devicesText]
                                .filter(text => !!text).join(", ")
        Accessible.checkable: true
        Accessible.checked: card.selected
        radius: 20
        color: card.selected ? Qt.rgba(Theme.primaryContainer.r, Theme.primaryContainer.g, Theme.primaryContainer.b, 0.3)
                             : Theme.surfaceContainerHigh
        borderWidth: card.selected ? 2 : 1
        borderColor: card.selected ? Theme.primary
                                   : Qt.rgba(Theme.outlineVariant.r, Theme.outlineVariant.g, Theme.outlineVariant.b, 0.5)
        onTapped: card.tapped()
    }

    Column {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(typeBox.height, titles.implicitHeight)

            Rectangle {
                id: typeBox
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                radius: 12
                color: Theme.primaryContainer
                Icon {
                    anchors.centerIn: parent
                    codePoint: card.unit.typeIcon || 0
                    size: 24
                    color: Theme.onPrimaryContainer
                }
            }

            Column {
                id: titles
                anchors.left: typeBox.right
                anchors.leftMargin: 16
                anchors.right: menuButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Row {
                    width: parent.width
                    spacing: 8
                    StyledText {
                        objectName: card.objectName + ".name"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.width - (activeBadge.active ? activeBadge.width + 8 : 0))
                        text: card.unit.name || ""
                        Accessible.ignored: true
                        textStyle: Theme.titleMedium
                        weight: 600
                        color: Theme.onSurface
                    }
                    // One card of the list is the active one: its badge is made there only.
                    Loader {
                        id: activeBadge
                        anchors.verticalCenter: parent.verticalCenter
                        active: card.selected
                        sourceComponent: Rectangle {
                            objectName: card.objectName + ".active"
                            width: activeText.implicitWidth + 16
                            height: 20
                            radius: 10
                            color: Theme.primary
                            StyledText {
                                id: activeText
                                anchors.centerIn: parent
                                text: "Active"
                                textStyle: Theme.labelSmall
                                weight: 600
                                color: Theme.onPrimary
                            }
                        }
                    }
                }

                Row {
                    spacing: 4
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: card.unit.typeIcon || 0
                        size: 14
                        color: Theme.onSurfaceVariant
                    }
                    StyledText {
                        objectName: card.objectName + ".type"
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.unit.typeLabel || ""
                        Accessible.ignored: true
                        textStyle: Theme.bodySmall
                        color: Theme.onSurfaceVariant
                    }
                    // Few units are the default one: the chip, and the gap before it, are
                    // made on their cards only.
                    Loader {
                        anchors.verticalCenter: parent.verticalCenter
                        active: card.unit.isDefault === true
                        sourceComponent: Item {
                            width: defaultChip.width + 8
                            height: defaultChip.height
                            Rectangle {
                                id: defaultChip
                                objectName: card.objectName + ".default"
                                x: 8
                                width: defaultText.implicitWidth + 12
                                height: 18
                                radius: 6
                                color: Theme.secondaryContainer
                                StyledText {
                                    id: defaultText
                                    anchors.centerIn: parent
                                    text: "Default"
                                    font.pixelSize: 10
                                    weight: 600
                                    color: Theme.onSecondaryContainer
                                }
                            }
                        }
                    }
                }
            }

            IconButton {
                id: menuButton
                objectName: card.objectName + ".menu"
                Accessible.name: "Show menu"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                iconName: "more_vert"
                onClicked: {
                    menu.active = true
                    menu.item.menu.popup(menuButton, 0, menuButton.height)
                }
            }
        }

        Row {
            objectName: card.objectName + ".address"
            visible: (card.unit.address || "") !== ""
            width: parent.width
            spacing: 6
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "location_on"
                size: 16
                color: Theme.onSurfaceVariant
            }
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 22
                text: card.unit.address || ""
                Accessible.ignored: true
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }

        Row {
            spacing: 8
            StatChip {
                objectName: card.objectName + ".rooms"
                iconName: "door_front"
                text: card.unit.roomsText || ""
                Accessible.ignored: true
            }
            StatChip {
                objectName: card.objectName + ".devices"
                iconName: "devices"
                text: card.unit.devicesText || ""
                Accessible.ignored: true
            }
        }
    }

    // Made when first opened: a long list holds many cards, and few menus are ever opened.
    Loader {
        id: menu
        active: false
        sourceComponent: Item {
            property alias menu: popup
            PopupMenu {
                id: popup
                MenuItem {
                    objectName: "unitMenu.edit"
                    iconName: "edit"
                    text: "Edit"
                    onTriggered: card.editChosen()
                }
                MenuItem {
                    objectName: "unitMenu.setDefault"
                    visible: card.unit.isDefault !== true
                    height: visible ? implicitHeight : 0
                    iconName: "star"
                    text: "Set as Default"
                    onTriggered: card.setDefaultChosen()
                }
                MenuItem {
                    objectName: "unitMenu.delete"
                    visible: card.unit.isDefault !== true
                    height: visible ? implicitHeight : 0
                    iconName: "delete"
                    text: "Delete"
                    contentColor: Theme.error
                    onTriggered: card.deleteChosen()
                }
            }
        }
    }
}
