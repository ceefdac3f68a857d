import QtQuick
import Draviks.Material

// A list of a model's rows, its delegates made as they scroll into view. No highlight is
// drawn; the invisible one ListView keeps for the current row jumps to it instead of
// gliding there, which redrew the window for seconds after every change of the rows
// though no pixel changed. Up and Down are not the list's: its current row would take the
// focus from the control in a row that has it; Tab walks the rows in their order, each made
// and scrolled to as it is reached.
ListView {
    keyNavigationEnabled: false
    highlightMoveDuration: 0
    highlightResizeDuration: 0
    Component.onCompleted: FocusChain.orderByRows(this)
}
