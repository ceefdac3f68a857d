import QtQuick

// Stands in for the sign-in screen in these tests.
Item {
    objectName: "standIn.login"
}
