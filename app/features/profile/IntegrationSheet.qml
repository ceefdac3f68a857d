import QtQuick
import Draviks.Material

// The bottom sheet of an integration: its logo and title, the description, how to
// integrate step by step and, for an available integration, "Connect" (closes the sheet
// with "connect").
Item {
    id: sheet
    objectName: "integrationSheet"

    property var modal: null
    property string title: ""
    property string logo: ""
    property bool available: false
    property string description: ""
    property var steps: []

    implicitHeight: header.y + header.height + body.implicitHeight + 8
    height: parent ? Math.min(implicitHeight, parent.height) : implicitHeight

    Rectangle {
        id: handle
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        width: 40
        height: 4
        radius: 2
        color: Qt.rgba(Theme.onSurfaceVariant.r, Theme.onSurfaceVariant.g, Theme.onSurfaceVariant.b, 0.4)
    }

    Item {
        id: header
        x: 24
        y: handle.y + handle.height + 20
        width: parent.width - 48
        height: Math.max(logoBox.height, titles.implicitHeight)

        IntegrationLogo {
            id: logoBox
            anchors.verticalCenter: parent.verticalCenter
            radius: 16
            logoSize: 28
            inset: 12
            source: sheet.logo
        }
        Column {
            id: titles
            anchors.left: logoBox.right
            anchors.leftMargin: 16
            anchors.right: close.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            StyledText {
                objectName: "integrationSheet.title"
                width: parent.width
                text: sheet.title
                textStyle: Theme.titleLarge
                weight: 600
                color: Theme.onSurface
            }
            Rectangle {
                objectName: "integrationSheet.comingSoon"
                visible: !sheet.available
                width: soonText.implicitWidth + 16
                height: 24
                radius: 8
                color: Theme.secondaryContainer
                StyledText {
                    id: soonText
                    anchors.centerIn: parent
                    text: "Coming Soon"
                    textStyle: Theme.labelSmall
                    weight: 600
                    lineHeight: 16
                    color: Theme.onSecondaryContainer
                }
            }
        }
        IconButton {
            id: close
            objectName: "integrationSheet.close"
            Accessible.name: "Close"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            iconName: "close"
            iconColor: Theme.onSurfaceVariant
            onClicked: if (sheet.modal) sheet.modal.close()
        }
    }

    Flickable {
        id: scroller
        ScrollBar.vertical: ScrollBar {}
        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: body.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: body
            x: 24
            width: scroller.width - 48
            spacing: 0
            bottomPadding: 24

            StyledText {
                width: parent.width
                text: sheet.description
                textStyle: Theme.bodyLarge
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
            Item { width: 1; height: 24 }
            StyledText {
                width: parent.width
                text: "How to Integrate"
                textStyle: Theme.titleMedium
                weight: 600
                color: Theme.onSurface
            }
            Item { width: 1; height: 12 }
            Repeater {
                model: sheet.steps
                delegate: Item {
                    required property string modelData
                    required property int index
                    width: body.width
                    height: Math.max(28, stepText.implicitHeight) + 12
                    Rectangle {
                        id: number
                        width: 28
                        height: 28
                        radius: 14
                        color: Theme.primaryContainer
                        StyledText {
                            anchors.centerIn: parent
                            text: index + 1
                            textStyle: Theme.labelMedium
                            weight: 700
                            color: Theme.onPrimaryContainer
                        }
                    }
                    StyledText {
                        id: stepText
                        objectName: "integrationSheet.step." + index
                        anchors.left: number.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        y: Math.max(0, (28 - Math.min(implicitHeight, 28)) / 2)
                        text: modelData
                        textStyle: Theme.bodyMedium
                        color: Theme.onSurface
                        wrapMode: Text.Wrap
                        elide: Text.ElideNone
                    }
                }
            }
            Item { width: 1; height: 12; visible: sheet.available }
            FilledButton {
                objectName: "integrationSheet.connect"
                visible: sheet.available
                width: parent.width
                text: "Connect"
                onClicked: if (sheet.modal) sheet.modal.close("connect")
            }
        }
    }
}
