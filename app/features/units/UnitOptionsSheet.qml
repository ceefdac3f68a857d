import QtQuick
import Draviks.Material

// The options of a tapped unit. Each entry closes the sheet with its action's name.
Item {
    id: sheet
    // The sheet's name for a reader.
    readonly property string title: sheet.name
    objectName: "unitOptions"

    property var modal: null
    property string name: ""
    property bool rentalProperty: false
    property bool isDefault: false

    implicitHeight: column.implicitHeight + 24

    function choose(action) {
        if (modal)
            modal.close(action)
    }

    Column {
        id: column
        width: parent.width
        spacing: 0

        StyledText {
            objectName: "unitOptions.title"
            x: 24
            width: parent.width - 48
            height: implicitHeight + 16
            text: sheet.name
            textStyle: Theme.titleLarge
            weight: 600
            color: Theme.onSurface
        }

        ListTile {
            objectName: "unitOptions.viewDashboard"
            width: parent.width
            leadingIcon: "dashboard"
            title: "View Dashboard"
            onClicked: sheet.choose("view_dashboard")
        }
        ListTile {
            objectName: "unitOptions.airbnbScenes"
            visible: sheet.rentalProperty
            width: parent.width
            leadingIcon: "auto_awesome"
            title: "Airbnb Scenes"
            subtitle: "Check-in/Check-out automation"
            onClicked: sheet.choose("airbnb_scenes")
        }
        ListTile {
            objectName: "unitOptions.propertyAnalytics"
            visible: sheet.rentalProperty
            width: parent.width
            leadingIcon: "analytics"
            title: "Property Analytics"
            subtitle: "Energy usage & occupancy stats"
            onClicked: sheet.choose("property_analytics")
        }
        ListTile {
            objectName: "unitOptions.edit"
            width: parent.width
            leadingIcon: "edit"
            title: "Edit Unit"
            onClicked: sheet.choose("edit")
        }
        ListTile {
            objectName: "unitOptions.setDefault"
            visible: !sheet.isDefault
            width: parent.width
            leadingIcon: "star"
            title: "Set as Default"
            onClicked: sheet.choose("set_default")
        }
        ListTile {
            objectName: "unitOptions.delete"
            visible: !sheet.isDefault
            width: parent.width
            leadingIcon: "delete"
            leadingIconColor: Theme.error
            titleColor: Theme.error
            title: "Delete"
            onClicked: sheet.choose("delete")
        }
    }
}
