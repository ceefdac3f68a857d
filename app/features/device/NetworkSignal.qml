import QtQuick
import Draviks.Material

// A network's signal symbol and description in the signal colour, and its security chip.
Row {
    id: signal

    property var network: ({})

    spacing: 6
    Icon {
        anchors.verticalCenter: parent.verticalCenter
        name: "signal_cellular_alt"
        size: 16
        color: signal.network.signalColor || Theme.onSurfaceVariant
    }
    StyledText {
        anchors.verticalCenter: parent.verticalCenter
        text: signal.network.signalDescription || ""
        textStyle: Theme.bodySmall
        color: signal.network.signalColor || Theme.onSurfaceVariant
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: chipText.implicitWidth + 16
        height: 22
        radius: 11
        color: Theme.secondaryContainer
        StyledText {
            id: chipText
            anchors.centerIn: parent
            text: signal.network.securityLabel || ""
            textStyle: Theme.labelSmall
            color: Theme.onSecondaryContainer
        }
    }
}
