#pragma once

class QQuickItem;

namespace material {

// The rows of a Qt Quick list view, which makes its delegates only as they scroll into view:
// an item's row, and a row made on demand. Row -1 is the list's header, row `count` its footer.
struct ListRow {
    QQuickItem* list = nullptr; // null when the item lies in no row of a list
    QQuickItem* slot = nullptr; // the delegate, header or footer that holds the item
    int row = 0;
};

// The row of the nearest list view around the item that `counts` accepts (any when null).
ListRow listRowOf(QQuickItem* item, bool (*counts)(const QQuickItem* list) = nullptr);

// The number of rows of the list's model.
int rowCount(const QQuickItem* list);

// The slot of the row, brought into view and so made; null when the list has no such row.
QQuickItem* madeRow(QQuickItem* list, int row);

// The first (or last) item inside the slot, the slot included, that Tab stops at; null when none.
QQuickItem* tabStopIn(QQuickItem* slot, bool first);

} // namespace material
