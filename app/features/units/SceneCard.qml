import QtQuick
import Draviks.Material

// One guest scene: its icon, name and description, the actions it would run and its button.
// An active scene's card is raised and outlined in the scene's colour.
Item {
    id: card

    // {id, name, description, icon, color, actions, isActive}
    property var scene: ({})
    readonly property bool active: scene.isActive === true
    readonly property color sceneColor: scene.color !== undefined ? scene.color : Theme.primary

    signal activated()

    implicitHeight: content.implicitHeight + 32

    Shadow {
        anchors.fill: parent
        radius: 16
        elevation: card.active ? 2 : 0
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: card.active ? Theme.surfaceContainerHigh : Theme.surfaceContainerHighest
        border.width: card.active ? 2 : 1
        border.color: card.active ? Qt.rgba(card.sceneColor.r, card.sceneColor.g, card.sceneColor.b, 0.5)
                                  : Qt.rgba(Theme.outlineVariant.r, Theme.outlineVariant.g, Theme.outlineVariant.b, 0.5)
    }

    Column {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(iconBox.height, titles.implicitHeight)
            Rectangle {
                id: iconBox
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                radius: 12
                color: Qt.rgba(card.sceneColor.r, card.sceneColor.g, card.sceneColor.b, 0.1)
                Icon {
                    anchors.centerIn: parent
                    codePoint: card.scene.icon || 0
                    color: card.sceneColor
                }
            }
            Column {
                id: titles
                anchors.left: iconBox.right
                anchors.leftMargin: 16
                anchors.right: badge.visible ? badge.left : parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                StyledText {
                    objectName: card.objectName + ".name"
                    width: parent.width
                    text: card.scene.name || ""
                    textStyle: Theme.titleMedium
                    weight: 600
                    color: Theme.onSurface
                }
                StyledText {
                    width: parent.width
                    text: card.scene.description || ""
                    textStyle: Theme.bodyMedium
                    color: Theme.onSurfaceVariant
                }
            }
            Rectangle {
                id: badge
                objectName: card.objectName + ".active"
                visible: card.active
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 16
                height: 22
                radius: 11
                color: card.sceneColor
                StyledText {
                    id: badgeText
                    anchors.centerIn: parent
                    text: "Active"
                    textStyle: Theme.labelSmall
                    weight: 600
                    color: "white"
                }
            }
        }

        Column {
            width: parent.width
            spacing: 6
            Repeater {
                model: card.scene.actions || []
                delegate: Row {
                    required property var modelData
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "check_circle"
                        size: 16
                        color: Theme.primary
                    }
                    StyledText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData
                        textStyle: Theme.bodyMedium
                        color: Theme.onSurface
                    }
                }
            }
        }

        FilledButton {
            id: button
            objectName: card.objectName + ".button"
            width: parent.width
            implicitHeight: 52 // 44 inside the insets
            cornerRadius: 12
            containerColor: card.sceneColor
            contentColor: "white"
            iconName: card.active ? "play_arrow" : "power_settings_new"
            text: card.active ? "Activate Scene" : "Enable Scene"
            onClicked: card.activated()
            contentItem: Item {
                implicitHeight: buttonRow.implicitHeight
                Row {
                    id: buttonRow
                    anchors.centerIn: parent
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: button.iconName
                        size: 18
                        color: "white"
                    }
                    StyledText {
                        objectName: card.objectName + ".buttonLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: button.text
                        textStyle: Theme.labelLarge
                        weight: 700
                        color: "white"
                    }
                }
            }
        }
    }
}
