import QtQuick

// The action row at the foot of a form, at the leading edge: `primary`, a gap of 8,
// `secondary`; each button keeps its natural width.
Item {
    property alias primary: slots.primary
    property alias secondary: slots.secondary

    implicitWidth: slots.implicitWidth
    implicitHeight: slots.implicitHeight

    ButtonSlots {
        id: slots
        anchors.left: parent.left
    }
}
