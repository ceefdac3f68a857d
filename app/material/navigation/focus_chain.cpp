#include "material/navigation/focus_chain.h"

#include <QByteArray>
#include <QKeyEvent>
#include <QList>
#include <QMetaEnum>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace material {

namespace {

// Space kept between the focused control and the edge it was scrolled to, for its ring.
constexpr qreal kRevealMargin = 16;

// The scroll position along one axis that shows [start, end) in a view of `size` at `position`,
// within the content's range.
qreal shownPosition(qreal position, qreal size, qreal start, qreal end, qreal origin, qreal extent)
{
    qreal wanted = position;
    if (end - start + 2 * kRevealMargin > size || start - kRevealMargin < position)
        wanted = start - kRevealMargin;
    else if (end + kRevealMargin > position + size)
        wanted = end + kRevealMargin - size;
    return std::clamp(wanted, origin, std::max(origin, origin + extent - size));
}

// Whether two items are made from the same QML type, or from types built on the same one
// (a filter chip and a choice chip are both chips).
bool sameKind(const QQuickItem* a, const QQuickItem* b)
{
    // QML names its types "<File>_QMLTYPE_<n>" and a file's inline objects "<Base>_QML_<n>".
    const auto declaredInQml = [](const QMetaObject* type) {
        return type && QByteArray(type->className()).contains("_QML");
    };
    for (const QMetaObject* ofA = a->metaObject(); declaredInQml(ofA); ofA = ofA->superClass())
        for (const QMetaObject* ofB = b->metaObject(); declaredInQml(ofB); ofB = ofB->superClass())
            if (qstrcmp(ofA->className(), ofB->className()) == 0)
                return true;
    return false;
}

// The shown, enabled `grouped` items of the item's kind below `under` (the item itself
// included), not looking inside a member.
void collectGroup(QQuickItem* under, const QQuickItem* item, QList<QQuickItem*>& found)
{
    const QList<QQuickItem*> children = under->childItems();
    for (QQuickItem* child : children) {
        if (!child->isVisible())
            continue;
        if (child == item || (child->isEnabled() && sameKind(child, item) && child->property("grouped").toBool()))
            found.append(child);
        else
            collectGroup(child, item, found);
    }
}

// Top to bottom, and left to right along a line: a list makes its delegates in any order.
void sortInReadingOrder(QList<QQuickItem*>& items, const QQuickItem* within)
{
    const auto middle = [within](const QQuickItem* item) {
        return item->mapToItem(within, QPointF(item->width() / 2, item->height() / 2));
    };
    std::stable_sort(items.begin(), items.end(), [&](const QQuickItem* a, const QQuickItem* b) {
        const QPointF at = middle(a);
        const QPointF bt = middle(b);
        if (std::abs(at.y() - bt.y()) > 1)
            return at.y() < bt.y();
        return at.x() < bt.x();
    });
}

struct Group {
    QList<QQuickItem*> members; // in reading order; empty when there are not two
    QQuickItem* holder = nullptr;
};

// The item's group member inside `slot` (a list's delegate, its header): the slot itself or
// the first member below it. Null when it holds none that is shown and enabled.
QQuickItem* memberIn(QQuickItem* slot, const QQuickItem* item)
{
    if (slot->isVisible() && slot->isEnabled() && sameKind(slot, item) && slot->property("grouped").toBool())
        return slot;
    QList<QQuickItem*> found;
    collectGroup(slot, item, found);
    return found.value(0);
}

// The list's delegate (or header) that holds the item, or null.
QQuickItem* slotOf(QQuickItem* list, QQuickItem* item)
{
    const auto* content = qvariant_cast<QQuickItem*>(list->property("contentItem"));
    for (QQuickItem* step = item; step; step = step->parentItem())
        if (step->parentItem() == content)
            return step;
    return nullptr;
}

// The row of the list's model that the slot shows; -1 for its header.
int rowOfSlot(QQuickItem* list, QQuickItem* slot)
{
    if (slot == qvariant_cast<QQuickItem*>(list->property("headerItem")))
        return -1;
    const QPointF middle = slot->mapToItem(slot->parentItem(), QPointF(slot->width() / 2, slot->height() / 2));
    int row = -1;
    QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, middle.x()),
                              Q_ARG(qreal, middle.y()));
    return row;
}

// The list's delegate of the row, brought into view and so made; its header for row -1.
QQuickItem* madeRow(QQuickItem* list, int row)
{
    if (row < 0)
        return qvariant_cast<QQuickItem*>(list->property("headerItem"));
    const QMetaEnum modes = list->metaObject()->enumerator(list->metaObject()->indexOfEnumerator("PositionMode"));
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, modes.keyToValue("Contain")));
    QQuickItem* made = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, made), Q_ARG(int, row));
    return made;
}

// The member of the item's group in the list's row next to the item's (`step` 1 or -1), its
// row made if it was not; the header counts as the row before the first. Null at the list's ends.
QQuickItem* neighbourInList(QQuickItem* list, QQuickItem* item, int step)
{
    QQuickItem* slot = slotOf(list, item);
    if (!slot)
        return nullptr;
    const int count = list->property("count").toInt();
    for (int row = rowOfSlot(list, slot) + step; row >= -1 && row < count; row += step) {
        QQuickItem* made = madeRow(list, row);
        if (QQuickItem* member = made ? memberIn(made, item) : nullptr)
            return member;
    }
    return nullptr;
}

Group findGroup(QQuickItem* item)
{
    if (!item || !item->parentItem())
        return {};
    Group group{{}, item->parentItem()};
    const QList<QQuickItem*> siblings = group.holder->childItems();
    std::copy_if(siblings.begin(), siblings.end(), std::back_inserter(group.members), [item](QQuickItem* sibling) {
        return sibling == item || (sameKind(sibling, item) && sibling->isVisible() && sibling->isEnabled());
    });
    // A choice laid out apart (rows of a column, a list's delegates in slots of their own): its
    // members are below the nearest ancestor that holds another.
    if (group.members.size() < 2 && item->property("grouped").toBool()) {
        for (group.holder = group.holder->parentItem(); group.holder; group.holder = group.holder->parentItem()) {
            group.members.clear();
            collectGroup(group.holder, item, group.members);
            if (group.members.size() >= 2)
                break;
        }
    }
    if (group.members.size() < 2)
        return {};
    sortInReadingOrder(group.members, group.holder);
    return group;
}

// Sees the window's keys before its items do.
class TabTrap : public QObject {
public:
    static TabTrap& instance()
    {
        static TabTrap trap;
        return trap;
    }

    QList<QPointer<QQuickItem>> scopes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (!tab || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        scopes.removeAll(nullptr);
        for (auto scope = scopes.crbegin(); scope != scopes.crend(); ++scope) {
            if ((*scope)->window() != watched || !(*scope)->isVisible())
                continue;
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            FocusChain::moveWithin(*scope, !back);
            return true;
        }
        return false;
    }
};

} // namespace

void FocusChain::trap(QQuickItem* scope)
{
    if (!scope || !scope->window())
        return;
    TabTrap& tabTrap = TabTrap::instance();
    tabTrap.scopes.removeAll(scope);
    tabTrap.scopes.append(scope);
    scope->window()->removeEventFilter(&tabTrap);
    scope->window()->installEventFilter(&tabTrap);
}

void FocusChain::release(QQuickItem* scope) { TabTrap::instance().scopes.removeAll(scope); }

bool FocusChain::moveWithin(QQuickItem* scope, bool forward)
{
    if (!scope || !scope->window())
        return false;
    QQuickItem* from = scope->window()->activeFocusItem();
    if (!from || !scope->isAncestorOf(from))
        from = scope;
    // Qt's chain runs through the whole window; the first stop inside the scope is the one.
    QQuickItem* next = from;
    for (int step = 0; step < 4096; ++step) {
        next = next->nextItemInFocusChain(forward);
        if (!next || (next == from && step > 0))
            return false;
        if (scope->isAncestorOf(next)) {
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

QList<QQuickItem*> FocusChain::groupOf(QQuickItem* item) { return findGroup(item).members; }

QQuickItem* FocusChain::moveInGroup(QQuickItem* item, int step)
{
    const Group group = findGroup(item);
    const qsizetype count = group.members.size();
    if (count < 2)
        return nullptr;
    // A list makes its delegates as they scroll into view: its next row may not be made yet,
    // and the focus stays at its ends rather than wrapping round.
    QQuickItem* list = group.holder->parentItem();
    QQuickItem* reached = nullptr;
    if (list && list->inherits("QQuickItemView")) {
        reached = neighbourInList(list, item, step);
        if (!reached)
            return nullptr;
    } else {
        const qsizetype next = group.members.indexOf(item) + step;
        reached = group.members.at((next % count + count) % count);
    }
    reached->forceActiveFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return reached;
}

bool FocusChain::arrowTo(QQuickItem* item, int step)
{
    QQuickItem* reached = moveInGroup(item, step);
    if (!reached)
        return false;
    if (reached->property("choosesOnArrow").toBool())
        QMetaObject::invokeMethod(reached, "choose");
    return true;
}

bool FocusChain::focusRow(QQuickItem* list, int row)
{
    if (!list || !list->inherits("QQuickItemView") || row < 0 || row >= list->property("count").toInt())
        return false;
    QQuickItem* made = madeRow(list, row);
    if (!made)
        return false;
    if (!made->activeFocusOnTab()) {
        // Its first control that takes Tab: the chain runs from the delegate into it.
        QQuickItem* inside = made->nextItemInFocusChain(true);
        if (!inside || !made->isAncestorOf(inside))
            return false;
        made = inside;
    }
    made->forceActiveFocus(Qt::TabFocusReason);
    return true;
}

void FocusChain::reveal(QQuickItem* item)
{
    if (!item)
        return;
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        auto* content = qvariant_cast<QQuickItem*>(view->property("contentItem"));
        if (!content)
            continue;
        const QRectF shape = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        // The view scrolls over its margins too: a list's header stands in its leading margin.
        const auto number = [view](const char* name) { return view->property(name).toReal(); };
        const qreal y = shownPosition(number("contentY"), view->height(), shape.top(), shape.bottom(),
                                      number("originY") - number("topMargin"),
                                      number("contentHeight") + number("topMargin") + number("bottomMargin"));
        const qreal x = shownPosition(number("contentX"), view->width(), shape.left(), shape.right(),
                                      number("originX") - number("leftMargin"),
                                      number("contentWidth") + number("leftMargin") + number("rightMargin"));
        view->setProperty("contentY", y);
        view->setProperty("contentX", x);
    }
}

} // namespace material

#include "moc_focus_chain.cpp"
