import QtQuick
import Draviks.Material

// A room's all-lights control: highlighted while any light is on; at half opacity, with a
// cloud-off mark and no taps, while a light's device is offline.
Pressable {
    id: tile

    // Switched, so a reader says whether the lights are on.
    Accessible.role: Accessible.CheckBox
    Accessible.name: "Lights"
    Accessible.checkable: true
    Accessible.checked: lightsOn
    property bool lightsOn: false
    property bool offline: false

    implicitHeight: 64
    radius: 16
    opacity: offline ? 0.5 : 1
    color: lightsOn ? Theme.primaryContainer : Theme.surfaceContainerHigh
    borderWidth: lightsOn ? 0 : 1
    borderColor: Theme.outlineVariant
    enabled: !offline

    Icon {
        id: bulb
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "lightbulb"
        filled: tile.lightsOn
        color: tile.lightsOn ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
    }
    StyledText {
        anchors.left: bulb.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: "Lights"
        Accessible.ignored: true
        textStyle: Theme.titleSmall
        weight: 600
        color: tile.lightsOn ? Theme.onPrimaryContainer : Theme.onSurface
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Icon {
            objectName: tile.objectName + ".offline"
            visible: tile.offline
            anchors.verticalCenter: parent.verticalCenter
            name: "cloud_off"
            size: 20
            color: Theme.error
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: stateText.implicitWidth + 20
            height: 26
            radius: 13
            color: tile.lightsOn ? Theme.primary : Theme.surfaceContainerHighest
            StyledText {
                id: stateText
                objectName: tile.objectName + ".state"
                anchors.centerIn: parent
                text: tile.lightsOn ? "On" : "Off"
                Accessible.ignored: true
                textStyle: Theme.labelMedium
                weight: 600
                color: tile.lightsOn ? Theme.onPrimary : Theme.onSurfaceVariant
            }
        }
    }
}
