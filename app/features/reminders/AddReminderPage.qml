import QtQuick
import QtQuick.Layouts
import Draviks.Material
import Draviks.Widgets
import Draviks.Reminders

// "Add Action": the name, single or on-then-off, the action, the device (and its gangs),
// the time and, for on-then-off, the delay; then "Save" or "Cancel".
Item {
    id: page
    objectName: "addReminderPage"

    property QtObject context: null

    AddReminderPageState {
        id: formState
        context: page.context
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "addReminder.bar"
        z: 1
        width: parent.width
        title: "Add Action"
        scrolledUnder: form.contentY > 0
    }

    Flickable {
        id: form
        ScrollBar.vertical: ScrollBar {}
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            x: (form.width - width) / 2
            width: Math.min(form.width, 760) - 32
            topPadding: 16
            bottomPadding: 24
            spacing: 16

            TextField {
                objectName: "addReminder.name"
                width: parent.width
                label: "Action Name"
                leadingIcon: "edit_note"
                hint: formState.nameHint
                onTextChanged: formState.actionName = text
            }

            FormHeading { text: "Action Type" }
            SegmentedButtonGroup {
                objectName: "addReminder.type"
                width: parent.width
                segments: [
                    { value: "single", label: "Single", icon: "touch_app", tooltip: "Turn on/off once" },
                    { value: "multiAction", label: "Multi", icon: "repeat", tooltip: "Turn on, then off" }
                ]
                selectedSet: [formState.actionType]
                onSelectionChanged: (selection) => formState.setActionType(selection[0])
            }

            FormHeading {
                visible: formState.actionType === "single"
                text: "Action"
            }
            SegmentedButtonGroup {
                objectName: "addReminder.action"
                visible: formState.actionType === "single"
                width: parent.width
                segments: [
                    { value: "on", label: "Turn On", icon: "power_settings_new" },
                    { value: "off", label: "Turn Off", icon: "power_off" }
                ]
                selectedSet: [formState.action]
                onSelectionChanged: (selection) => formState.setAction(selection[0])
            }

            FormHeading { text: "Select Device" }
            DropdownField {
                objectName: "addReminder.room"
                width: parent.width
                label: "Room"
                hint: "Select a room"
                leadingIcon: "meeting_room"
                model: formState.roomEntries
                currentValue: formState.selectedRoom
                onActivated: (value) => formState.selectRoom(value)
            }
            Rectangle {
                objectName: "addReminder.devices"
                visible: formState.deviceTiles.length > 0
                width: parent.width
                height: Math.max(60, Math.min(200, deviceList.contentHeight + 16))
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: Theme.outlineVariant
                ModelList {
                    id: deviceList
                    ScrollBar.vertical: ScrollBar {}
                    anchors.fill: parent
                    anchors.margins: 8
                    clip: true
                    spacing: 6
                    boundsBehavior: Flickable.StopAtBounds
                    model: formState.deviceTiles
                    delegate: DeviceTile {
                        required property var modelData
                        objectName: "addReminder.device." + modelData.id
                        width: ListView.view.width
                        device: modelData
                        onTapped: formState.selectDevice(modelData.id)
                    }
                }
            }
            Rectangle {
                objectName: "addReminder.noDevices"
                visible: formState.deviceTiles.length === 0
                width: parent.width
                height: 100
                radius: 12
                color: Theme.surfaceContainerLow
                Column {
                    anchors.centerIn: parent
                    spacing: 8
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "devices_off"
                        color: Theme.onSurfaceVariant
                    }
                    StyledText {
                        text: "No devices available"
                        textStyle: Theme.bodyMedium
                        color: Theme.onSurfaceVariant
                    }
                }
            }

            ExpressiveCard {
                objectName: "addReminder.time"
                Accessible.name: formState.timeText
                width: parent.width
                leftInset: 0
                rightInset: 0
                contentPadding: 16
                onTap: () => formState.pickTime()
                RowLayout {
                    width: parent.width
                    spacing: 16
                    Icon {
                        name: "schedule"
                        size: 32
                        color: Theme.primary
                    }
                    Column {
                        Layout.fillWidth: true
                        StyledText {
                            objectName: "addReminder.timeText"
                            text: formState.timeText
                            textStyle: Theme.headlineMedium
                            weight: 700
                            color: Theme.primary
                        }
                        StyledText {
                            objectName: "addReminder.timeCaption"
                            text: formState.actionType === "single" ? "Tap to change time" : "Turn ON at this time"
                            textStyle: Theme.bodyMedium
                            color: Theme.onSurfaceVariant
                        }
                    }
                }
            }

            ExpressiveCard {
                objectName: "addReminder.delayCard"
                visible: formState.actionType === "multiAction"
                width: parent.width
                leftInset: 0
                rightInset: 0
                contentPadding: 16
                RowLayout {
                    width: parent.width
                    spacing: 16
                    Icon {
                        name: "timer"
                        size: 32
                        color: Theme.primary
                    }
                    StyledText {
                        Layout.fillWidth: true
                        text: "Turn OFF after"
                        textStyle: Theme.titleMedium
                        color: Theme.onSurface
                    }
                    TonalButton {
                        objectName: "addReminder.delay"
                        iconName: "arrow_drop_down"
                        text: formState.delayText
                        onClicked: formState.pickDelayDuration()
                    }
                }
            }

            FormButtonGroup {
                primary: FilledButton {
                    objectName: "addReminder.save"
                    text: "Save"
                    onClicked: formState.save()
                }
                secondary: OutlinedButton {
                    objectName: "addReminder.cancel"
                    text: "Cancel"
                    onClicked: Navigator.pop()
                }
            }
        }
    }
}
