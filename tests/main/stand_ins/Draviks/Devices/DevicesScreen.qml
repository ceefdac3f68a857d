import QtQuick

// Stands in for the devices screen in these tests.
Item {
    objectName: "standIn.devices"
}
