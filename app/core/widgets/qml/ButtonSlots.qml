import QtQuick

// Two buttons side by side with a gap of 8: `primary` first, then `secondary` when given.
Row {
    id: row
    property Item primary: null
    property Item secondary: null

    spacing: 8

    Item {
        id: primarySlot
        objectName: "buttonGroup.primary"
        visible: row.primary !== null
        implicitWidth: row.primary ? row.primary.implicitWidth : 0
        implicitHeight: row.primary ? row.primary.implicitHeight : 0
        width: implicitWidth
        height: implicitHeight
    }
    Item {
        id: secondarySlot
        objectName: "buttonGroup.secondary"
        visible: row.secondary !== null
        implicitWidth: row.secondary ? row.secondary.implicitWidth : 0
        implicitHeight: row.secondary ? row.secondary.implicitHeight : 0
        width: implicitWidth
        height: implicitHeight
    }

    onPrimaryChanged: if (primary) primary.parent = primarySlot
    onSecondaryChanged: if (secondary) secondary.parent = secondarySlot
}
