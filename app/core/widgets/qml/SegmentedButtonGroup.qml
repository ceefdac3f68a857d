import QtQuick
import Draviks.Material

// The segmented button in single selection over `segments` ({value, icon, label}); shows
// `selected` (the set holding the one selected value, as a list). Picking another segment
// gives the selection-click haptic and then calls `onSelectionChanged` with the new set.
// The group keeps no selection of its own.
SegmentedButton {
    id: group

    property var selectedSet: []
    property var onSelectionChanged: null

    selected: selectedSet.length > 0 ? selectedSet[0] : undefined
    onActivated: (value) => {
        Haptics.selectionClick()
        if (typeof group.onSelectionChanged === "function")
            group.onSelectionChanged([value])
    }
}
