import QtQuick
import Draviks.Material
import Draviks.Widgets

// The units as cards, or the empty state; "Add Unit" once there is a unit. Draws what it is
// given and reports every choice by unit id.
Item {
    id: view

    property var units: []
    readonly property bool scrolled: list.visible && list.contentY > 0

    signal unitSelected(string unitId)
    signal editUnit(string unitId)
    signal deleteUnit(string unitId)
    signal setDefault(string unitId)
    signal createUnit()

    Flickable {
        id: list
        objectName: "units.list"
        ScrollBar.vertical: ScrollBar {}
        visible: view.units.length > 0
        anchors.fill: parent
        contentHeight: cards.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: cards
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(list.width, 760) - 32
            topPadding: 16
            bottomPadding: 96 // clear of the floating button
            spacing: 12

            Repeater {
                model: view.units
                delegate: UnitCard {
                    required property var modelData
                    required property int index
                    objectName: "unitCard." + index
                    width: cards.width
                    unit: modelData
                    onTapped: view.unitSelected(modelData.id)
                    onEditChosen: view.editUnit(modelData.id)
                    onSetDefaultChosen: view.setDefault(modelData.id)
                    onDeleteChosen: view.deleteUnit(modelData.id)
                }
            }
        }
    }

    Column {
        objectName: "units.empty"
        visible: view.units.length === 0
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 0

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120
            height: 120
            radius: 60
            color: Qt.rgba(Theme.primaryContainer.r, Theme.primaryContainer.g, Theme.primaryContainer.b, 0.3)
            Icon {
                anchors.centerIn: parent
                codePoint: 0xF1DB
                size: 64
                color: Theme.primary
            }
        }
        Item { width: 1; height: 24 }
        StyledText {
            objectName: "units.empty.title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "No Units Yet"
            textStyle: Theme.headlineSmall
            weight: 600
            color: Theme.onSurface
        }
        Item { width: 1; height: 8 }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Create your first unit to organize your devices and rooms"
            textStyle: Theme.bodyMedium
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
        Item { width: 1; height: 24 }
        FilledButton {
            objectName: "units.createFirst"
            anchors.horizontalCenter: parent.horizontalCenter
            iconName: "add"
            text: "Create First Unit"
            onClicked: view.createUnit()
        }
    }

    FloatingActionButton {
        objectName: "units.add"
        visible: view.units.length > 0
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        text: "Add Unit"
        onClicked: view.createUnit()
    }
}
