import QtQuick
import Draviks.Material

// The call to action of the current step and the way to the next one.
Column {
    id: footer

    property string callToActionLabel: ""
    property string nextLabel: ""
    signal callToAction()
    signal next()

    spacing: 4

    FilledButton {
        objectName: "tutorial.cta"
        width: parent.width
        implicitHeight: 64
        topInset: 4
        bottomInset: 4
        iconName: "play_arrow"
        labelWeight: 700
        text: footer.callToActionLabel
        onClicked: footer.callToAction()
        contentItem: Item {
            implicitHeight: 56
            Row {
                anchors.centerIn: parent
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "play_arrow"
                    filled: true
                    size: 20
                    color: Theme.onPrimary
                }
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: footer.callToActionLabel
                    textStyle: Theme.labelLarge
                    weight: 700
                    color: Theme.onPrimary
                }
            }
        }
    }
    TextButton {
        objectName: "tutorial.next"
        anchors.horizontalCenter: parent.horizontalCenter
        text: footer.nextLabel
        contentColor: Qt.rgba(1, 1, 1, 0.85)
        onClicked: footer.next()
    }
}
