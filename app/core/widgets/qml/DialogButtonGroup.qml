import QtQuick

// The action row of a dialog, at the trailing edge: `primary`, then, when given, a gap of 8
// and `secondary`.
Item {
    property alias primary: slots.primary
    property alias secondary: slots.secondary

    implicitWidth: slots.implicitWidth
    implicitHeight: slots.implicitHeight

    ButtonSlots {
        id: slots
        anchors.right: parent.right
    }
}
