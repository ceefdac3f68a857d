import QtQuick

// Stands in for the add-device route.
Item {
    objectName: "standIn.addDevice"
}
