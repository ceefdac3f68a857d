import QtQuick
import Draviks.Material
import Draviks.Widgets
import Draviks.Units

// "My Units": loads the units and shows the loading view, the failure view or the list.
Item {
    id: screen
    objectName: "unitsScreen"

    UnitsListPageRealState {
        id: unitsState
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: bar
        objectName: "units.bar"
        z: 1
        width: parent.width
        title: "My Units"
        scrolledUnder: view.scrolled
    }

    Item {
        id: body
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        ExpressiveLoadingIndicator {
            objectName: "units.loading"
            visible: unitsState.loading
            anchors.centerIn: parent
        }

        NetworkErrorWidget {
            objectName: "units.error"
            visible: !unitsState.loading && unitsState.failed
            anchors.fill: parent
            anchors.margins: 24
            title: unitsState.errorTitle
            errorMessage: unitsState.errorText
            onRetry: () => unitsState.loadUnits()
            screenState: unitsState
        }

        UnitsListPage {
            id: view
            visible: !unitsState.loading && !unitsState.failed
            anchors.fill: parent
            units: unitsState.units
            onUnitSelected: (unitId) => unitsState.selectUnit(unitId)
            onEditUnit: (unitId) => unitsState.editUnit(unitId)
            onDeleteUnit: (unitId) => unitsState.confirmDeleteFromMenu(unitId)
            onSetDefault: (unitId) => unitsState.setDefault(unitId)
            onCreateUnit: unitsState.createUnit()
        }
    }
}
