import QtQuick
import Draviks.Material
import Draviks.Widgets
import Draviks.Units

// The unit sheet: a new unit (no `unit`) or the edit of one. Closes with the unit, or with
// nothing when cancelled.
Item {
    id: sheet
    objectName: "unitSheet"
    // The sheet's name for a reader.
    readonly property string title: formState.editMode ? "Edit Unit" : "Create New Unit"

    property var modal: null
    property var unit: undefined
    property var opener: null

    implicitHeight: header.y + header.height + form.contentHeight
    height: parent ? Math.min(implicitHeight, parent.height) : implicitHeight

    UnitCreatePageState {
        id: formState
        modal: sheet.modal
        unit: sheet.unit
        opener: sheet.opener
    }

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: -radius
        radius: 28
        color: Theme.surface
    }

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
        y: handle.y + handle.height + 16
        width: parent.width - 48
        height: 56

        Rectangle {
            id: headerIcon
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            radius: 12
            color: Theme.primaryContainer
            Icon {
                anchors.centerIn: parent
                name: formState.editMode ? "edit" : "add"
                color: Theme.onPrimaryContainer
            }
        }
        StyledText {
            objectName: "unitSheet.title"
            anchors.left: headerIcon.right
            anchors.leftMargin: 16
            anchors.right: closeButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: sheet.title
            textStyle: Theme.headlineSmall
            weight: 600
            color: Theme.onSurface
        }
        IconButton {
            id: closeButton
            objectName: "unitSheet.close"
            Accessible.name: "Close"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            iconName: "close"
            onClicked: formState.cancel()
        }
    }

    Flickable {
        id: form
        ScrollBar.vertical: ScrollBar {}
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: fields.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: fields
            x: 24
            width: form.width - 48
            topPadding: 16
            spacing: 16

            TextField {
                objectName: "unitSheet.name"
                width: parent.width
                label: "Unit Name"
                hint: "e.g., Beach House, Downtown Apartment"
                leadingIcon: "badge"
                leadingIconColor: Theme.primary
                cornerRadius: 16
                text: formState.name
                errorText: formState.nameError
                onEdited: formState.name = text
            }

            StyledText {
                text: "Unit Type"
                textStyle: Theme.labelLarge
                weight: 600
                color: Theme.onSurface
            }
            SegmentedButtonGroup {
                objectName: "unitSheet.type"
                width: parent.width
                segments: formState.typeSegments
                selectedSet: formState.selectedSet
                onSelectionChanged: (values) => formState.selectedType = values[0]
            }

            TextField {
                objectName: "unitSheet.address"
                width: parent.width
                label: "Address (Optional)"
                hint: "e.g., 123 Main St, City, State"
                leadingIcon: "location_on"
                leadingIconColor: Theme.primary
                cornerRadius: 16
                text: formState.address
                onEdited: formState.address = text
            }
            TextArea {
                objectName: "unitSheet.description"
                width: parent.width
                label: "Description (Optional)"
                hint: "Add any additional details..."
                leadingIcon: "description"
                leadingIconColor: Theme.primary
                cornerRadius: 16
                maxLines: 3
                text: formState.description
                onEdited: formState.description = text
            }

            FormButtonGroup {
                width: parent.width
                primary: FilledButton {
                    id: submitButton
                    objectName: "unitSheet.submit"
                    enabled: !formState.submitting
                    text: formState.editMode ? "Save Changes" : "Create Unit"
                    onClicked: formState.submit()
                    contentItem: Item {
                        implicitWidth: submitLabel.implicitWidth
                        implicitHeight: submitLabel.implicitHeight
                        StyledText {
                            id: submitLabel
                            anchors.centerIn: parent
                            visible: !formState.submitting
                            text: submitButton.text
                            textStyle: Theme.labelLarge
                            weight: 700
                            color: submitButton.shownContentColor
                        }
                        LoadingIndicator {
                            objectName: "unitSheet.submitting"
                            anchors.centerIn: parent
                            visible: formState.submitting
                            width: 20
                            height: 20
                            color: Theme.onPrimary
                        }
                    }
                }
                secondary: OutlinedButton {
                    objectName: "unitSheet.cancel"
                    enabled: !formState.submitting
                    text: "Cancel"
                    onClicked: formState.cancel()
                }
            }

            // Room to scroll the form clear of an on-screen keyboard.
            Item {
                width: 1
                height: 16 + (Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0)
            }
        }
    }
}
