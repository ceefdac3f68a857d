import QtQuick
import Draviks.Material

// A dashboard count: the icon at the left, the label in a small style above the value.
Card {
    id: card
    property string iconName: ""
    property string label: ""
    property string value: ""
    property color containerColor: Theme.primaryContainer
    property color contentColor: Theme.onPrimaryContainer

    color: containerColor

    Row {
        width: card.availableWidth
        padding: 20
        spacing: 20
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: card.iconName
            size: 40
            color: card.contentColor
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            StyledText {
                text: card.label
                textStyle: Theme.titleSmall
                color: card.contentColor
            }
            StyledText {
                objectName: card.objectName !== "" ? card.objectName + ".value" : ""
                text: card.value
                textStyle: Theme.headlineLarge
                weight: 700
                color: card.contentColor
            }
        }
    }
}
