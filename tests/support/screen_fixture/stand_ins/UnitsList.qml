import QtQuick

// Stands in for the named route "/units" in these tests.
Item {
    objectName: "standIn.units"
}
