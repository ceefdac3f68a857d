import QtQuick
import QtQuick.Layouts
import Draviks.Material
import Draviks.Widgets
import Draviks.Reminders

// "Create Automation": the name, the trigger, the room with condition and threshold, the
// device and its action; "Create Automation" only once the form is complete.
Item {
    id: page
    objectName: "addAutomationPage"

    property QtObject context: null

    AddAutomationPageState {
        id: formState
        context: page.context
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "addAutomation.bar"
        z: 1
        width: parent.width
        scrolledUnder: form.contentY > 0
    }
    Row {
        z: 2
        x: 56
        height: bar.height
        spacing: 8
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "automation"
            color: Theme.primary
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Create Automation"
            textStyle: Theme.titleLarge
            weight: 600
            color: Theme.onSurface
        }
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
                objectName: "addAutomation.name"
                width: parent.width
                label: "Automation Name"
                hint: formState.nameHint
                onTextChanged: formState.name = text
            }

            FormHeading { text: "When should this automation trigger?" }
            Column {
                width: parent.width
                spacing: 8
                TriggerOption {
                    objectName: "addAutomation.trigger.temperature"
                    width: parent.width
                    label: "Temperature"
                    iconName: "thermostat"
                    chosen: formState.triggerType === "temperature"
                    onTapped: formState.setTriggerType("temperature")
                }
                TriggerOption {
                    objectName: "addAutomation.trigger.humidity"
                    width: parent.width
                    label: "Humidity"
                    iconName: "water_drop"
                    chosen: formState.triggerType === "humidity"
                    onTapped: formState.setTriggerType("humidity")
                }
            }

            FormHeading { text: "Room & Condition" }
            DropdownField {
                objectName: "addAutomation.room"
                visible: formState.roomEntries.length > 0
                width: parent.width
                label: "Room"
                leadingIcon: "meeting_room"
                model: formState.roomEntries
                currentValue: formState.selectedRoom
                onActivated: (value) => formState.selectRoom(value)
            }
            NoticeBox {
                objectName: "addAutomation.noRooms"
                visible: formState.roomEntries.length === 0
                width: parent.width
                text: "No rooms with Nimbrel devices found. Please add a Nimbrel device to a room first."
            }
            RowLayout {
                width: parent.width
                spacing: 12
                DropdownField {
                    objectName: "addAutomation.condition"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Condition"
                    model: [{ value: "above", label: "Above" }, { value: "below", label: "Below" },
                            { value: "equals", label: "Equals" }]
                    currentValue: formState.condition
                    onActivated: (value) => formState.setCondition(value)
                }
                TextField {
                    objectName: "addAutomation.threshold"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: formState.thresholdLabel
                    suffix: formState.thresholdSuffix
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    onTextChanged: formState.thresholdText = text
                }
            }

            FormHeading { text: "What should happen?" }
            DropdownField {
                objectName: "addAutomation.device"
                visible: formState.deviceEntries.length > 0
                width: parent.width
                label: "Device"
                leadingIcon: "devices"
                model: formState.deviceEntries
                currentValue: formState.selectedDevice
                onActivated: (value) => formState.selectDevice(value)
            }
            NoticeBox {
                objectName: "addAutomation.noDevices"
                visible: formState.deviceEntries.length === 0
                width: parent.width
                text: "No AC or fan devices found in this room. Please add an AC or fan device first."
            }
            DropdownField {
                objectName: "addAutomation.action"
                width: parent.width
                label: "Action"
                model: [{ value: "turn_on", label: "Turn On" }, { value: "turn_off", label: "Turn Off" },
                        { value: "set_temperature", label: "Set Temperature" }]
                currentValue: formState.actionType
                onActivated: (value) => formState.setActionType(value)
            }

            FormButtonGroup {
                primary: FilledButton {
                    objectName: "addAutomation.create"
                    text: "Create Automation"
                    enabled: formState.canCreate
                    onClicked: formState.createAutomation()
                }
                secondary: OutlinedButton {
                    objectName: "addAutomation.cancel"
                    text: "Cancel"
                    onClicked: Navigator.pop()
                }
            }
        }
    }
}
