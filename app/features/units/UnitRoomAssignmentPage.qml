import QtQuick
import Draviks.Material
import Draviks.Widgets
import Draviks.Units

// "Assign Rooms": ticks existing rooms to move into the unit just created.
Item {
    id: screen
    objectName: "roomAssignment"

    property var unit: undefined

    UnitRoomAssignmentPageState {
        id: assignState
        unit: screen.unit
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "roomAssignment.bar"
        z: 1
        width: parent.width
        title: "Assign Rooms"
        scrolledUnder: roomList.contentY > -roomList.topMargin
    }

    ExpressiveLoadingIndicator {
        objectName: "roomAssignment.loading"
        visible: assignState.loading
        anchors.centerIn: parent
    }

    Column {
        objectName: "roomAssignment.error"
        visible: !assignState.loading && assignState.failed
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 16
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error"
            size: 64
            color: Theme.error
        }
        StyledText {
            objectName: "roomAssignment.errorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: assignState.errorText
            textStyle: Theme.bodyLarge
            color: Theme.onSurface
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
        FilledButton {
            objectName: "roomAssignment.retry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Retry"
            onClicked: assignState.loadRooms()
        }
    }

    Item {
        id: ready
        visible: !assignState.loading && !assignState.failed
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Rectangle {
            id: band
            width: parent.width
            height: bandColumn.implicitHeight + 48
            color: Theme.primaryContainer
            Column {
                id: bandColumn
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 8
                Icon {
                    codePoint: 0xE283
                    size: 32
                    color: Theme.onPrimaryContainer
                }
                StyledText {
                    objectName: "roomAssignment.unitName"
                    width: parent.width
                    text: assignState.unitName
                    textStyle: Theme.headlineSmall
                    weight: 600
                    color: Theme.onPrimaryContainer
                }
                StyledText {
                    width: parent.width
                    text: "Select rooms to assign to this unit"
                    textStyle: Theme.bodyMedium
                    color: Theme.onPrimaryContainer
                    opacity: 0.8
                }
            }
        }

        Column {
            objectName: "roomAssignment.empty"
            visible: assignState.rooms.count === 0
            anchors.top: band.bottom
            anchors.bottom: footer.top
            width: parent.width
            topPadding: Math.max(0, (height - implicitHeight) / 2)
            spacing: 8
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                codePoint: 0xEB4F
                size: 64
                color: Theme.onSurfaceVariant
            }
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "No rooms available"
                textStyle: Theme.titleMedium
                weight: 600
                color: Theme.onSurface
            }
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Create rooms first to assign them to this unit"
                textStyle: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
        }

        ModelList {
            id: roomList
            objectName: "roomAssignment.list"
            ScrollBar.vertical: ScrollBar {}
            visible: assignState.rooms.count > 0
            anchors.top: band.bottom
            anchors.bottom: footer.top
            width: parent.width
            topMargin: 16
            bottomMargin: 16
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            readonly property real columnWidth: Math.min(width, 760) - 32
            model: assignState.rooms

            delegate: Rectangle {
                id: roomCard
                required property string roomId
                required property string name
                required property string description
                required property bool chosen
                required property int index
                objectName: "roomAssignment.room." + index
                x: (roomList.width - width) / 2
                width: roomList.columnWidth
                height: Math.max(64, roomTexts.implicitHeight + 24)
                radius: 16
                color: Theme.surfaceContainerHigh

                CheckBox {
                    id: roomCheck
                    objectName: "roomAssignment.room." + roomCard.index + ".check"
                    Accessible.name: roomCard.name
                    x: 4
                    anchors.verticalCenter: parent.verticalCenter
                    checked: roomCard.chosen
                    onToggled: assignState.setRoomChosen(roomCard.roomId, checked)
                }
                Column {
                    id: roomTexts
                    anchors.left: roomCheck.right
                    anchors.leftMargin: 8
                    anchors.right: roomIcon.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    StyledText {
                        width: parent.width
                        text: roomCard.name
                        textStyle: Theme.titleMedium
                        weight: 600
                        color: Theme.onSurface
                    }
                    StyledText {
                        visible: roomCard.description !== ""
                        width: parent.width
                        text: roomCard.description
                        textStyle: Theme.bodyMedium
                        color: Theme.onSurfaceVariant
                    }
                }
                Icon {
                    id: roomIcon
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: 0xEB4F
                    color: roomCard.chosen ? Theme.primary : Theme.onSurfaceVariant
                }
                MouseArea {
                    // The whole row ticks, as its checkbox does.
                    anchors.left: roomCheck.right
                    anchors.right: parent.right
                    height: parent.height
                    onClicked: assignState.setRoomChosen(roomCard.roomId, !roomCard.chosen)
                }
            }
        }

        Rectangle {
            id: footer
            anchors.bottom: parent.bottom
            width: parent.width
            height: 80
            color: Theme.surface
            Rectangle {
                // A faint shadow above the bar.
                anchors.bottom: parent.top
                width: parent.width
                height: 6
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.08) }
                }
            }
            FormButtonGroup {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                primary: FilledButton {
                    id: saveButton
                    objectName: "roomAssignment.save"
                    enabled: !assignState.saving
                    text: assignState.primaryLabel
                    onClicked: assignState.save()
                    contentItem: Item {
                        implicitWidth: saveLabel.implicitWidth
                        implicitHeight: saveLabel.implicitHeight
                        StyledText {
                            id: saveLabel
                            anchors.centerIn: parent
                            visible: !assignState.saving
                            text: saveButton.text
                            textStyle: Theme.labelLarge
                            weight: 700
                            color: saveButton.shownContentColor
                        }
                        LoadingIndicator {
                            objectName: "roomAssignment.saving"
                            anchors.centerIn: parent
                            visible: assignState.saving
                            width: 20
                            height: 20
                            color: Theme.onPrimary
                        }
                    }
                }
                secondary: OutlinedButton {
                    objectName: "roomAssignment.skip"
                    enabled: !assignState.saving
                    text: "Skip"
                    onClicked: assignState.skip()
                }
            }
        }
    }
}
