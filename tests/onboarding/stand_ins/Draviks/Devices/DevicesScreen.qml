import QtQuick

// Stands in for the devices screen that every onboarding ends on.
Item {
    objectName: "standIn.devices"
}
