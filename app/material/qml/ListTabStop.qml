import QtQuick
import Draviks.Material

// The one Tab stop of a group of choices whose rows a list makes only as they scroll into
// view: the group's stop row (its chosen one) may be scrolled away and so not made, and Tab
// would pass the group by. Put it just before the list: as Tab, or Shift+Tab from after the
// list, reaches it, it brings that row into view and hands it the focus. It is no stop
// while the focus is in the list, so Shift+Tab from the row leaves the group. Draws nothing.
Item {
    // The list, and the row of its model that is the group's Tab stop (-1: none of its rows).
    property Item list: null
    property int row: -1

    // (Qt keeps the Tab stop of the item that has the focus: it goes as the focus leaves.)
    activeFocusOnTab: activeFocus || (row >= 0 && list !== null && !list.activeFocus)
    onActiveFocusChanged: if (activeFocus) FocusChain.focusRow(list, row)
}
