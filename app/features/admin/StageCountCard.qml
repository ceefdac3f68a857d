import QtQuick
import Draviks.Material

// A count above a devices tab's list: the icon, the value in a large bold style and the
// label below it.
Card {
    id: card
    property string iconName: ""
    property string label: ""
    property string value: ""
    property color containerColor: Theme.primaryContainer
    property color contentColor: Theme.onPrimaryContainer

    color: containerColor
    leftInset: 8
    rightInset: 8

    Column {
        width: card.availableWidth
        padding: 16
        spacing: 4
        Icon {
            name: card.iconName
            size: 28
            color: card.contentColor
        }
        StyledText {
            objectName: card.objectName !== "" ? card.objectName + ".value" : ""
            text: card.value
            textStyle: Theme.headlineMedium
            weight: 700
            color: card.contentColor
        }
        StyledText {
            text: card.label
            textStyle: Theme.bodyMedium
            color: card.contentColor
        }
    }
}
