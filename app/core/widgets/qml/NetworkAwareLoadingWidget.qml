import QtQuick

// The full-area loading view of a screen.
Item {
    property string message: ""
    anchors.fill: parent

    ExpressiveLoadingIndicator {
        anchors.centerIn: parent
        message: parent.message
        size: 48
    }
}
