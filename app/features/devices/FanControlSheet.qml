import QtQuick
import Draviks.Material
import Draviks.Devices
import QtQuick.Templates as T

// The fan of one switch: on/off and speed levels 0 to 3. It reads the copies of the fan's
// state that it was opened with.
Item {
    id: sheet
    // The sheet's name for a reader.
    readonly property string title: "Fan Control"
    objectName: "fanSheet"

    property var modal: null
    property var devicesState: null
    property string deviceId: ""
    property string deviceName: ""
    property bool connected: false
    property bool fanOn: false
    property int fanLevel: 0

    width: parent ? parent.width : 400
    implicitHeight: column.implicitHeight + 40

    FanControlSheetState {
        id: sheetState
        devicesState: sheet.devicesState
        deviceId: sheet.deviceId
        connected: sheet.connected
        fanOn: sheet.fanOn
        fanLevel: sheet.fanLevel
    }

    Column {
        id: column
        x: 24
        y: 8
        width: parent.width - 48
        spacing: 16

        Item {
            width: parent.width
            height: 56
            Rectangle {
                id: glyph
                width: 48
                height: 48
                radius: 16
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.primaryContainer
                Icon {
                    anchors.centerIn: parent
                    codePoint: 0xF168
                    color: Theme.onPrimaryContainer
                }
            }
            Column {
                anchors.left: glyph.right
                anchors.leftMargin: 12
                anchors.right: pill.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                StyledText {
                    text: sheet.title
                    textStyle: Theme.titleLarge
                    color: Theme.onSurface
                }
                StyledText {
                    objectName: "fanSheet.deviceName"
                    width: parent.width
                    text: sheet.deviceName
                    textStyle: Theme.bodyMedium
                    color: Theme.onSurfaceVariant
                    elide: Text.ElideRight
                }
            }
            Pressable {
                id: pill
                objectName: "fanSheet.power"
                anchors.right: parent.right
                Accessible.role: Accessible.CheckBox
                Accessible.name: "Power"
                Accessible.checkable: true
                Accessible.checked: sheetState.fanOn
                onTapped: sheetState.togglePower()
                Accessible.onToggleAction: sheetState.togglePower()
                anchors.verticalCenter: parent.verticalCenter
                width: pillText.implicitWidth + 32
                height: 36
                radius: 18
                color: sheetState.fanOn ? Theme.primary : Theme.errorContainer
                StyledText {
                    id: pillText
                    objectName: "fanSheet.powerText"
                    anchors.centerIn: parent
                    text: sheetState.fanOn ? "On" : "Off"
                    Accessible.ignored: true
                    textStyle: Theme.labelLarge
                    color: sheetState.fanOn ? Theme.onPrimary : Theme.onErrorContainer
                }
            }
        }

        StyledText {
            text: "Speed Level"
            textStyle: Theme.titleSmall
            color: Theme.onSurface
        }

        Slider {
            id: slider
            objectName: "fanSheet.slider"
            Accessible.name: "Speed Level"
            width: parent.width
            from: 0
            to: 3
            stepSize: 1
            snapMode: T.Slider.SnapOnRelease
            value: sheet.fanLevel
            enabled: sheetState.sliderEnabled
            valueText: "Speed " + sheetState.fanLevel
            onMoved: sheetState.dragTo(value)
            onPressedChanged: if (!pressed) sheetState.dragEnded(value)
        }

        // Each label under its tick of the slider.
        Item {
            width: parent.width
            height: 20
            Repeater {
                model: 4
                StyledText {
                    required property int index
                    x: slider.leftPadding + index / 3 * slider.availableWidth - width / 2
                    text: String(index)
                    textStyle: Theme.labelLarge
                    font.weight: index === sheetState.fanLevel ? Font.Bold : Font.Normal
                    color: index === sheetState.fanLevel ? Theme.primary : Theme.onSurfaceVariant
                }
            }
        }
    }
}
