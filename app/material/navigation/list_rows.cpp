/*
 * Finds an item's row in a Qt Quick item view and makes rows on demand, through the view's
 * properties and invokable methods reached by name. listRowOf walks up from the item to a slot
 * whose parent is the view's contentItem. madeRow scrolls a row into view so that the view creates
 * its delegate before fetching it. tabStopIn then searches that slot's stretch of the focus chain.
 */
#include "material/navigation/list_rows.h"

#include <QMetaEnum>
#include <QMetaObject>
#include <QPointF>
#include <QQuickItem>
#include <QVariant>

namespace material {

namespace {

QQuickItem* itemProperty(const QQuickItem* list, const char* name)
{
    return qvariant_cast<QQuickItem*>(list->property(name));
}

} // namespace

ListRow listRowOf(QQuickItem* item, bool (*counts)(const QQuickItem* list))
{
    for (QQuickItem* slot = item; slot && slot->parentItem(); slot = slot->parentItem()) {
        QQuickItem* list = slot->parentItem()->parentItem();
        // A slot counts only when its parent is exactly the view's contentItem, so for items
        // nested deeper inside a delegate the walk keeps going up.
        if (!list || !list->inherits("QQuickItemView") || itemProperty(list, "contentItem") != slot->parentItem() ||
            (counts && !counts(list)))
            continue;
        if (slot == itemProperty(list, "headerItem"))
            return {list, slot, -1};
        if (slot == itemProperty(list, "footerItem"))
            return {list, slot, rowCount(list)};
        // indexAt takes content coordinates, so the slot's centre is mapped into contentItem; when
        // indexAt finds no row (-1), the walk goes on to an outer list.
        const QPointF middle = slot->mapToItem(slot->parentItem(), QPointF(slot->width() / 2, slot->height() / 2));
        int row = -1;
        QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, middle.x()),
                                  Q_ARG(qreal, middle.y()));
        if (row >= 0)
            return {list, slot, row};
    }
    return {};
}

int rowCount(const QQuickItem* list) { return list->property("count").toInt(); }

QQuickItem* madeRow(QQuickItem* list, int row)
{
    if (row == -1)
        return itemProperty(list, "headerItem");
    if (row == rowCount(list))
        return itemProperty(list, "footerItem");
    if (row < 0 || row > rowCount(list))
        return nullptr;
    const QMetaObject* type = list->metaObject();
    const QMetaEnum modes = type->enumerator(type->indexOfEnumerator("PositionMode"));
    // Contain scrolls only as far as needed to show the row; the row's delegate must exist before
    // itemAtIndex can return it.
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, modes.keyToValue("Contain")));
    QQuickItem* made = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, made), Q_ARG(int, row));
    return made;
}

QQuickItem* tabStopIn(QQuickItem* slot, bool first)
{
    if (!slot || !slot->isVisible())
        return nullptr;
    // With `first` false, the loop leaves found at the last chain item inside the slot, or at the
    // slot itself when none follows it.
    QQuickItem* found = slot->activeFocusOnTab() && slot->isEnabled() ? slot : nullptr;
    if (found && first)
        return found;
    // The chain runs through an item's children right after it.
    for (QQuickItem* next = slot->nextItemInFocusChain(true); next && next != slot && slot->isAncestorOf(next);
         next = next->nextItemInFocusChain(true)) {
        if (first)
            return next;
        found = next;
    }
    return found;
}

} // namespace material
