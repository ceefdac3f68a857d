import QtQuick

// A list of a model's rows, its delegates made as they scroll into view. No highlight is
// drawn; the invisible one ListView keeps for the current row jumps to it instead of
// gliding there, which redrew the window for seconds after every change of the rows
// though no pixel changed.
ListView {
    highlightMoveDuration: 0
    highlightResizeDuration: 0
}
