import QtQuick
import Draviks.Material
import Draviks.Widgets

// The units as cards, or the empty state; "Add Unit" once there is a unit. Draws what it is
// given and reports every choice by unit id.
Item {
    id: view

    // The cards, a UnitCardsModel.
    property var units: null
    readonly property bool scrolled: list.visible && list.contentY > -list.topMargin

    signal unitSelected(string unitId)
    signal editUnit(string unitId)
    signal deleteUnit(string unitId)
    signal setDefault(string unitId)
    signal createUnit()

    ModelList {
        id: list
        objectName: "units.list"
        ScrollBar.vertical: ScrollBar {}
        visible: !!view.units && view.units.count > 0
        anchors.fill: parent
        topMargin: 16
        bottomMargin: 96 // clear of the floating button
        spacing: 12
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: view.units
        // Cards scrolled away are kept and given the rows that come into view.
        reuseItems: true

        delegate: UnitCard {
            required property var model
            required property int index
            objectName: "unitCard." + index
            x: (list.width - width) / 2
            width: Math.min(list.width, 760) - 32
            unit: model
            onTapped: view.unitSelected(model.id)
            onEditChosen: view.editUnit(model.id)
            onSetDefaultChosen: view.setDefault(model.id)
            onDeleteChosen: view.deleteUnit(model.id)
        }
    }

    Column {
        objectName: "units.empty"
        visible: !view.units || view.units.count === 0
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
        visible: !!view.units && view.units.count > 0
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        text: "Add Unit"
        onClicked: view.createUnit()
    }
}
