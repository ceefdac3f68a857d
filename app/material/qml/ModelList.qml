import QtQuick

// A list of a model's rows, its delegates made as they scroll into view. No highlight is
// drawn; the invisible one ListView keeps for the current row jumps to it instead of
// gliding there, which redrew the window for seconds after every change of the rows
// though no pixel changed. Up and Down are not the list's: its current row would take the
// focus from the control in a row that has it; Tab walks the rows and scrolls to each.
ListView {
    keyNavigationEnabled: false
    highlightMoveDuration: 0
    highlightResizeDuration: 0
}
