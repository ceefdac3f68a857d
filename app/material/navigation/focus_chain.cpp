#include "material/navigation/focus_chain.h"

#include "material/navigation/list_rows.h"

#include <QByteArray>
#include <QKeyEvent>
#include <QList>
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

// The member of the item's group in the list's row next to the item's (`step` 1 or -1), its
// row made if it was not; the header counts as the row before the first. Null at the list's ends.
QQuickItem* neighbourInList(QQuickItem* item, int step)
{
    const ListRow at = listRowOf(item);
    if (!at.list)
        return nullptr;
    const int count = rowCount(at.list);
    for (int row = at.row + step; row >= -1 && row < count; row += step) {
        QQuickItem* made = madeRow(at.list, row);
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

// The lists whose rows Tab goes through in order (ModelList's).
QList<QPointer<QQuickItem>>& listsInRowOrder()
{
    static QList<QPointer<QQuickItem>> lists;
    return lists;
}

bool inRowOrder(const QQuickItem* list)
{
    return std::any_of(listsInRowOrder().cbegin(), listsInRowOrder().cend(),
                       [list](const QPointer<QQuickItem>& known) { return known == list; });
}

// Rows passed by in one search for the next that takes Tab: a long list of rows without a
// control is not made row by row.
constexpr int kRowsWithoutStops = 8;

// The first (Tab) or last (Shift+Tab) stop of the rows from `row` on in that direction.
QQuickItem* stopFromRow(QQuickItem* list, int row, bool forward)
{
    const int step = forward ? 1 : -1;
    for (int passed = 0; passed < kRowsWithoutStops && row >= -1 && row <= rowCount(list); ++passed, row += step)
        if (QQuickItem* stop = tabStopIn(madeRow(list, row), forward))
            return stop;
    return nullptr;
}

// The next stop of Qt's chain that lies outside the list.
QQuickItem* stopOutside(QQuickItem* list, QQuickItem* from, bool forward)
{
    for (QQuickItem* next = from->nextItemInFocusChain(forward); next && next != from;
         next = next->nextItemInFocusChain(forward))
        if (!list->isAncestorOf(next))
            return next;
    return nullptr;
}

// Where Tab (forward) or Shift+Tab takes the focus from `from`. Qt's chain follows the order
// in which a list made its rows, which scrolling back and forth shuffles, and knows only the
// rows made: a list in row order is gone through row by row instead, from its first row as
// Tab enters it and from its last as Shift+Tab does. A group of choices is one stop: Tab
// leaves a list from its member. Only lists inside `within` (when given) are made to show a
// row. Null when nothing takes the focus.
QQuickItem* nextStop(QQuickItem* from, bool forward, const QQuickItem* within = nullptr)
{
    const auto inside = [within](const ListRow& at) { return at.list && (!within || within->isAncestorOf(at.list)); };
    QQuickItem* next = from->nextItemInFocusChain(forward);
    const ListRow at = listRowOf(from, inRowOrder);
    if (inside(at)) {
        if (next && at.slot->isAncestorOf(next))
            return next;
        QQuickItem* inNextRow =
            from->property("grouped").toBool() ? nullptr : stopFromRow(at.list, at.row + (forward ? 1 : -1), forward);
        next = inNextRow ? inNextRow : stopOutside(at.list, from, forward);
        if (inNextRow || !next)
            return next;
    }
    if (!next || next->property("grouped").toBool())
        return next;
    const ListRow entered = listRowOf(next, inRowOrder);
    if (!inside(entered))
        return next;
    QQuickItem* atEdge = stopFromRow(entered.list, forward ? -1 : rowCount(entered.list), forward);
    return atEdge ? atEdge : next;
}

// Sees the window's Tab keys before its items do: keeps them inside an overlay, and takes
// them through lists in row order.
class TabKeys : public QObject {
public:
    static TabKeys& instance()
    {
        static TabKeys keys;
        return keys;
    }

    QList<QPointer<QQuickItem>> scopes;

    void watch(QQuickWindow* window)
    {
        if (!window)
            return;
        window->removeEventFilter(this);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (!tab || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        scopes.removeAll(nullptr);
        for (auto scope = scopes.crbegin(); scope != scopes.crend(); ++scope) {
            if ((*scope)->window() != watched || !(*scope)->isVisible())
                continue;
            FocusChain::moveWithin(*scope, forward);
            return true;
        }
        auto* window = qobject_cast<QQuickWindow*>(watched);
        QQuickItem* from = window ? window->activeFocusItem() : nullptr;
        if (!from)
            return false;
        QQuickItem* next = nextStop(from, forward);
        if (!next || next == from->nextItemInFocusChain(forward))
            return false; // Qt's own move
        next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
};

} // namespace

void FocusChain::trap(QQuickItem* scope)
{
    if (!scope || !scope->window())
        return;
    TabKeys& keys = TabKeys::instance();
    keys.scopes.removeAll(scope);
    keys.scopes.append(scope);
    keys.watch(scope->window());
}

void FocusChain::release(QQuickItem* scope) { TabKeys::instance().scopes.removeAll(scope); }

void FocusChain::orderByRows(QQuickItem* list)
{
    if (!list || !list->inherits("QQuickItemView"))
        return;
    listsInRowOrder().removeAll(nullptr);
    listsInRowOrder().append(list);
    TabKeys::instance().watch(list->window());
    QObject::connect(list, &QQuickItem::windowChanged, &TabKeys::instance(), &TabKeys::watch);
}

bool FocusChain::moveWithin(QQuickItem* scope, bool forward)
{
    if (!scope || !scope->window())
        return false;
    QQuickItem* from = scope->window()->activeFocusItem();
    if (!from || !scope->isAncestorOf(from))
        from = scope;
    // The chain runs through the whole window; the first stop inside the scope is the one.
    QQuickItem* next = from;
    for (int step = 0; step < 4096; ++step) {
        next = nextStop(next, forward, scope);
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
        reached = neighbourInList(item, step);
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
    if (!list || !list->inherits("QQuickItemView") || row < 0 || row >= rowCount(list))
        return false;
    QQuickItem* stop = tabStopIn(madeRow(list, row), true);
    if (!stop)
        return false;
    stop->forceActiveFocus(Qt::TabFocusReason);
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
