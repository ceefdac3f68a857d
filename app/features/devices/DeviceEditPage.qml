import QtQuick
import Draviks.Material
import Draviks.Widgets
import Draviks.Devices

// Edits one device: name, room, the gangs of a switch; deletes it.
Item {
    id: page
    objectName: "deviceEditPage"

    property var device: null
    property var devicesScreen: null

    DeviceEditPageState {
        id: editState
        device: page.device
        devicesScreen: page.devicesScreen
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "deviceEdit.bar"
        z: 1
        width: parent.width
        title: editState.title
        scrolledUnder: form.contentY > 0

        Item {
            visible: editState.busy
            width: 48
            height: 48
            CircularProgressIndicator {
                anchors.centerIn: parent
                diameter: 20
                strokeWidth: 2
            }
        }
        TextButton {
            objectName: "deviceEdit.save"
            visible: !editState.busy
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            text: "Save"
            onClicked: editState.saveChanges()
        }
        IconButton {
            objectName: "deviceEdit.more"
            Accessible.name: "Show menu"
            visible: !editState.busy
            iconName: "more_vert"
            iconColor: Theme.onSurface
            onClicked: overflow.open()
            PopupMenu {
                id: overflow
                y: parent.height
                MenuItem {
                    objectName: "deviceEdit.delete"
                    text: "Delete Device"
                    iconName: "delete"
                    contentColor: Theme.error
                    onTriggered: editState.confirmDelete()
                }
            }
        }
    }

    Flickable {
        id: form
        objectName: "deviceEdit.form"
        ScrollBar.vertical: ScrollBar {}
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: formColumn.implicitHeight + 32
        clip: true

        Column {
            id: formColumn
            x: 16
            y: 8
            width: Math.min(form.width - 32, 760)
            spacing: 12

            SectionTitle { text: "Device Information" }
            Card {
                objectName: "deviceEdit.infoCard"
                width: parent.width
                color: Theme.surfaceContainerLow
                contentPadding: 16
                leftInset: 0
                rightInset: 0
                Row {
                    id: infoRow
                    width: parent.width
                    spacing: 16
                    Rectangle {
                        id: infoIcon
                        width: 48
                        height: 48
                        radius: 16
                        color: Theme.primaryContainer
                        Icon {
                            anchors.centerIn: parent
                            codePoint: editState.iconCodePoint
                            color: Theme.onPrimaryContainer
                        }
                    }
                    // Long names end in an ellipsis inside the card.
                    Column {
                        width: infoRow.width - infoIcon.width - infoRow.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        StyledText {
                            objectName: "deviceEdit.deviceName"
                            width: parent.width
                            text: editState.deviceName
                            textStyle: Theme.titleMedium
                            color: Theme.onSurface
                        }
                        StyledText {
                            objectName: "deviceEdit.infoLine"
                            width: parent.width
                            text: editState.infoLine
                            textStyle: Theme.bodyMedium
                            color: Theme.onSurfaceVariant
                        }
                    }
                }
            }

            SectionTitle { text: "Device Settings" }
            TextField {
                id: nameField
                objectName: "deviceEdit.name"
                width: parent.width
                label: "Device Name"
                text: editState.name
                onTextChanged: editState.name = text
            }
            StyledText {
                text: "Enter a friendly name for your device"
                textStyle: Theme.bodySmall
                color: Theme.onSurfaceVariant
            }
            DropdownField {
                objectName: "deviceEdit.room"
                width: parent.width
                label: "Assign to Room"
                model: editState.roomOptions
                currentValue: editState.shownRoom
                onActivated: (value) => editState.chooseRoom(value)
            }
            StyledText {
                text: "Select a room for this device"
                textStyle: Theme.bodySmall
                color: Theme.onSurfaceVariant
            }

            SectionTitle {
                visible: editState.gangsShown
                text: "Gang Controls"
            }
            Repeater {
                model: editState.gangsShown ? editState.gangs : []
                GangEditCard {
                    required property var modelData
                    objectName: "deviceEdit.gang." + modelData.index
                    width: formColumn.width
                    gang: modelData
                    onPickLoadKind: editState.showDeviceSelectionMenu(modelData.index)
                    onNameEdited: (name) => editState.setGangName(modelData.index, name)
                }
            }

            SectionTitle {
                visible: editState.statusShown
                text: "Device Status"
            }
            Card {
                visible: editState.statusShown
                width: parent.width
                color: Theme.surfaceContainerLow
                contentPadding: 16
                leftInset: 0
                rightInset: 0
                Column {
                    id: statusColumn
                    spacing: 6
                    StyledText {
                        objectName: "deviceEdit.battery"
                        visible: editState.batteryLine !== ""
                        text: editState.batteryLine
                        textStyle: Theme.bodyMedium
                        color: Theme.onSurface
                    }
                    StyledText {
                        text: editState.connectedLine
                        textStyle: Theme.bodyMedium
                        color: Theme.onSurface
                    }
                    StyledText {
                        objectName: "deviceEdit.lastUpdated"
                        text: editState.lastUpdatedLine
                        textStyle: Theme.bodyMedium
                        color: Theme.onSurface
                    }
                }
            }

            Rectangle {
                visible: editState.errorText !== ""
                width: parent.width
                height: errorRow.implicitHeight + 24
                radius: 12
                color: Theme.errorContainer
                Row {
                    id: errorRow
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 8
                    Icon {
                        name: "error"
                        color: Theme.onErrorContainer
                    }
                    StyledText {
                        objectName: "deviceEdit.error"
                        width: parent.width - 32
                        wrapMode: Text.Wrap
                        text: "Error: " + editState.errorText
                        textStyle: Theme.bodyMedium
                        color: Theme.onErrorContainer
                    }
                }
            }
        }
    }
}
