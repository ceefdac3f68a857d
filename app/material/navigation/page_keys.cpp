/*
 * Scrolls a vertically scrolling Flickable for Page Down, Page Up, Home and End. scroll first
 * walks up from the focused item to the nearest ancestor that scrolls. Only when there is none
 * does it search the page's item tree for the visible scrolling item with the largest area. Views
 * that have a positionViewAtEnd() method jump with their own methods for Home and End; any other
 * view is moved by writing contentY, clamped between originY and its last position.
 */
#include "material/navigation/page_keys.h"

#include <QMetaObject>
#include <QQuickItem>

#include <algorithm>

namespace material {

namespace {

// The share of a view that Page Down moves: the line at its bottom stays in sight.
constexpr qreal kPageShare = 0.9;

// An item counts only when it is a visible Flickable whose content is taller than the item by more
// than half a pixel, so rounding does not make a view whose content fits look scrollable.
bool scrollsVertically(const QQuickItem* view)
{
    return view->inherits("QQuickFlickable") && view->isVisible() &&
           view->property("contentHeight").toReal() > view->height() + 0.5;
}

QQuickItem* viewHolding(QQuickItem* item)
{
    // Starts at the parent, so the focused item itself is never picked even when it scrolls.
    for (QQuickItem* view = item ? item->parentItem() : nullptr; view; view = view->parentItem())
        if (scrollsVertically(view))
            return view;
    return nullptr;
}

// Depth-first over visible items only; a hidden item hides its whole subtree. Only a strictly
// larger area replaces `largest`, so on a tie the first item found wins.
void collectViews(QQuickItem* item, QQuickItem*& largest)
{
    if (!item->isVisible())
        return;
    if (scrollsVertically(item) && (!largest || item->width() * item->height() > largest->width() * largest->height()))
        largest = item;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        collectViews(child, largest);
}

} // namespace

bool PageKeys::scroll(QQuickItem* focus, QQuickItem* page, int key)
{
    if (key != Qt::Key_PageDown && key != Qt::Key_PageUp && key != Qt::Key_Home && key != Qt::Key_End)
        return false;
    QQuickItem* view = viewHolding(focus);
    if (!view && page)
        collectViews(page, view);
    if (!view)
        return false;
    // A list makes its rows as they come into view: it knows its own start and end.
    const bool list = view->metaObject()->indexOfMethod("positionViewAtEnd()") >= 0;
    if (list && key == Qt::Key_Home)
        return QMetaObject::invokeMethod(view, "positionViewAtBeginning");
    if (list && key == Qt::Key_End)
        return QMetaObject::invokeMethod(view, "positionViewAtEnd");
    const qreal origin = view->property("originY").toReal();
    // The last scroll position; max keeps it at origin when the content fits. Example: originY 0,
    // contentHeight 1000 and height 400 give last 600, so Page Down from 300 asks for 660 and is
    // clamped to 600.
    const qreal last = std::max(origin, origin + view->property("contentHeight").toReal() - view->height());
    const qreal now = view->property("contentY").toReal();
    // Home on a view without positionViewAtBeginning falls through to this start value.
    qreal wanted = origin;
    if (key == Qt::Key_End)
        wanted = last;
    else if (key == Qt::Key_PageDown)
        wanted = now + view->height() * kPageShare;
    else if (key == Qt::Key_PageUp)
        wanted = now - view->height() * kPageShare;
    view->setProperty("contentY", std::clamp(wanted, origin, last));
    return true;
}

} // namespace material

#include "moc_page_keys.cpp"
