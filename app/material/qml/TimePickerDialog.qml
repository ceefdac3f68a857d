import QtQuick
import QtQuick.Layouts
import Draviks.Material

// The Material 3 time picker dialog (English, United States: a 12-hour dial with AM and
// PM): hour and minute boxes, the dial, "Cancel" and "OK". Times are "HH:mm" texts; OK
// closes with the chosen time, Cancel with nothing. Parts for tests: "timePicker.hour",
// "timePicker.minute", "timePicker.am", "timePicker.pm", "timePicker.ok", "timePicker.cancel".
Item {
    id: picker
    Accessible.role: Accessible.Dialog
    Accessible.name: "Select time"

    property var modal: null
    property string initialTime: "00:00"
    property int hour: Number(initialTime.split(":")[0]) % 24
    property int minute: Number(initialTime.split(":")[1] || 0) % 60
    property bool choosingMinute: false
    readonly property bool pm: hour >= 12
    readonly property int hour12: hour % 12 === 0 ? 12 : hour % 12

    implicitWidth: 328
    implicitHeight: 500

    function pad(n) { return (n < 10 ? "0" : "") + n }
    function setHour12(h12) { hour = (h12 % 12) + (pm ? 12 : 0) }
    function setPm(afternoon) { if (afternoon !== pm) hour = (hour + 12) % 24 }

    Rectangle {
        anchors.fill: parent
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        anchors.bottomMargin: 12
        spacing: 0

        StyledText {
            text: "Select time"
            textStyle: Theme.labelMedium
            color: Theme.onSurfaceVariant
        }

        Row {
            Layout.topMargin: 20
            Layout.alignment: Qt.AlignHCenter
            spacing: 0

            Repeater {
                model: [{ part: "hour" }, { part: "minute" }]
                Row {
                    readonly property bool isHour: modelData.part === "hour"
                    readonly property bool active: isHour ? !picker.choosingMinute : picker.choosingMinute
                    Pressable {
                        objectName: "timePicker." + modelData.part
                        // A reader and the arrow keys step the hour or the minute; pressing it
                        // chooses it for the dial.
                        readonly property int value: parent.isHour ? picker.hour12 : picker.minute
                        readonly property int minimumValue: parent.isHour ? 1 : 0
                        readonly property int maximumValue: parent.isHour ? 12 : 59
                        Accessible.role: Accessible.SpinBox
                        Accessible.name: parent.isHour ? "Hour" : "Minute"
                        onTapped: picker.choosingMinute = !parent.isHour
                        Accessible.onIncreaseAction: step(1)
                        Accessible.onDecreaseAction: step(-1)
                        Keys.onUpPressed: step(1)
                        Keys.onDownPressed: step(-1)
                        function step(by) {
                            if (parent.isHour)
                                picker.setHour12((picker.hour12 + by + 11) % 12 + 1)
                            else
                                picker.minute = (picker.minute + by + 60) % 60
                        }
                        width: 96
                        height: 80
                        radius: 8
                        color: parent.active ? Theme.primaryContainer : Theme.surfaceContainerHighest
                        StyledText {
                            anchors.centerIn: parent
                            text: parent.parent.isHour ? picker.hour12 : picker.pad(picker.minute)
                            Accessible.ignored: true
                            textStyle: Theme.displayLarge
                            weight: 400
                            font.pixelSize: 52
                            lineHeight: 64
                            color: parent.parent.active ? Theme.onPrimaryContainer : Theme.onSurface
                        }
                    }
                    StyledText {
                        visible: parent.isHour
                        width: 24
                        height: 80
                        horizontalAlignment: Text.AlignHCenter
                        text: ":"
                        textStyle: Theme.displayLarge
                        font.pixelSize: 52
                        lineHeight: 64
                        color: Theme.onSurface
                    }
                }
            }

            Item { width: 12; height: 1 }

            Rectangle {
                width: 52
                height: 80
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: Theme.outline
                clip: true
                Column {
                    anchors.fill: parent
                    anchors.margins: 1
                    Repeater {
                        model: ["AM", "PM"]
                        Pressable {
                            objectName: "timePicker." + modelData.toLowerCase()
                            readonly property bool chosen: (index === 1) === picker.pm
                            grouped: true
                            tabStop: chosen
                            choosesOnArrow: true
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: modelData
                            Accessible.checkable: true
                            Accessible.checked: chosen
                            onTapped: picker.setPm(index === 1)
                            width: parent.width
                            height: (parent.height - 1) / 2
                            color: chosen ? Theme.tertiaryContainer : "transparent"
                            StyledText {
                                anchors.centerIn: parent
                                text: modelData
                                Accessible.ignored: true
                                textStyle: Theme.titleMedium
                                color: parent.chosen ? Theme.onTertiaryContainer : Theme.onSurfaceVariant
                            }
                            Rectangle {
                                visible: index === 0
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 1
                                color: Theme.outline
                            }
                        }
                    }
                }
            }
        }

        // The clock dial.
        Rectangle {
            id: dial
            objectName: "timePicker.dial"
            Layout.topMargin: 36
            Layout.alignment: Qt.AlignHCenter
            width: 256
            height: 256
            radius: 128
            color: Theme.surfaceContainerHighest

            readonly property real labelRadius: 100
            readonly property int selectedSlot: picker.choosingMinute ? picker.minute : picker.hour12 % 12
            readonly property int slots: picker.choosingMinute ? 60 : 12
            readonly property real angle: selectedSlot / slots * 2 * Math.PI

            // Hand and selector.
            Rectangle {
                x: dial.width / 2 - 1
                y: dial.height / 2 - dial.labelRadius
                width: 2
                height: dial.labelRadius
                color: Theme.primary
                transformOrigin: Item.Bottom
                rotation: dial.angle * 180 / Math.PI
            }
            Rectangle {
                width: 8
                height: 8
                radius: 4
                anchors.centerIn: parent
                color: Theme.primary
            }
            Rectangle {
                width: 48
                height: 48
                radius: 24
                color: Theme.primary
                x: dial.width / 2 + dial.labelRadius * Math.sin(dial.angle) - 24
                y: dial.height / 2 - dial.labelRadius * Math.cos(dial.angle) - 24
            }

            Repeater {
                model: 12
                StyledText {
                    readonly property int value: picker.choosingMinute ? index * 5 : (index === 0 ? 12 : index)
                    readonly property real a: index / 12 * 2 * Math.PI
                    readonly property bool chosen: picker.choosingMinute ? picker.minute === value : picker.hour12 === value
                    x: dial.width / 2 + dial.labelRadius * Math.sin(a) - width / 2
                    y: dial.height / 2 - dial.labelRadius * Math.cos(a) - height / 2
                    width: 48
                    height: 48
                    horizontalAlignment: Text.AlignHCenter
                    text: picker.choosingMinute ? picker.pad(value) : value
                    textStyle: Theme.bodyLarge
                    color: chosen ? Theme.onPrimary : Theme.onSurface
                }
            }

            MouseArea {
                anchors.fill: parent
                function pick(mouse) {
                    const dx = mouse.x - dial.width / 2
                    const dy = dial.height / 2 - mouse.y
                    let turn = Math.atan2(dx, dy) / (2 * Math.PI)
                    if (turn < 0)
                        turn += 1
                    if (picker.choosingMinute)
                        picker.minute = Math.round(turn * 60) % 60
                    else
                        picker.setHour12(Math.round(turn * 12) % 12 === 0 ? 12 : Math.round(turn * 12) % 12)
                }
                onPressed: (mouse) => pick(mouse)
                onPositionChanged: (mouse) => pick(mouse)
                onReleased: picker.choosingMinute = true
            }
        }

        Item { Layout.fillHeight: true }

        Row {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            TextButton {
                objectName: "timePicker.cancel"
                text: "Cancel"
                onClicked: if (picker.modal) picker.modal.close(undefined)
            }
            TextButton {
                objectName: "timePicker.ok"
                text: "OK"
                onClicked: if (picker.modal) picker.modal.close(picker.pad(picker.hour) + ":" + picker.pad(picker.minute))
            }
        }
    }
}
