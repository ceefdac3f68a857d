/*
 * Helpers for tests that drive a Qt Quick scene: finding items by object name, scrolling
 * Flickables by writing their contentY, waiting for items or windows to stop moving, counting
 * frames, and reading resident memory. They act only through item properties and QTest waits,
 * which run the event loop so that animations and delegate creation go on meanwhile. Each wait is
 * bounded by a frame count or a time limit and reports failure as a return value instead of
 * failing the test.
 */
#include "quick_items.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace testsupport {

// Depth-first; an invisible item hides its whole subtree, matches included.
QQuickItem* findVisible(QQuickItem* item, const QString& objectName)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    const QList<QQuickItem*> children = item->childItems();
    // Children are visited last to first, so the item drawn on top wins when several share the
    // name.
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (QQuickItem* found = findVisible(*child, objectName))
            return found;
    }
    return nullptr;
}

void scrollIntoView(QQuickItem* item)
{
    // Every enclosing Flickable is adjusted, innermost first, each using the item's position in
    // that Flickable's own content.
    for (QQuickItem* ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (!ancestor->inherits("QQuickFlickable"))
            continue;
        const qreal viewHeight = ancestor->height();
        const qreal contentHeight = ancestor->property("contentHeight").toReal();
        if (contentHeight <= viewHeight)
            continue; // does not scroll vertically
        auto* content = ancestor->property("contentItem").value<QQuickItem*>();
        // The item's top in content coordinates is compared with the visible band from contentY to
        // contentY plus the view height.
        const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
        const qreal contentY = ancestor->property("contentY").toReal();
        if (top >= contentY && top + item->height() <= contentY + viewHeight)
            continue;
        const qreal maximum = contentHeight - viewHeight;
        // Places the item 48 px below the view's top, clamped to the scrollable range; e.g. top
        // 1000, view 600, content 1200 gives a maximum of 600, so 952 becomes 600.
        ancestor->setProperty("contentY", std::clamp<qreal>(top - 48, 0, maximum));
    }
}

namespace {

// A page stack in a transition swallows every press, also on a page that does not move (the
// one a popping page uncovers).
bool inPageTransition(const QQuickItem* item)
{
    for (const QQuickItem* ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (ancestor->inherits("QQuickStackView") && ancestor->property("busy").toBool())
            return true;
    }
    return false;
}

} // namespace

bool waitUntilStill(QQuickItem* target)
{
    const QPointer<QQuickItem> item(target);
    // A far-off start keeps the first frame from ever counting as still.
    QPointF last(-1e9, -1e9);
    int still = 0;
    // At most 200 frames of 16 ms (about 3.2 s); it ends once four frames in a row showed an
    // exactly unchanged scene position.
    for (int frame = 0; frame < 200 && item && still < 4; ++frame) {
        QTest::qWait(16);
        // The waits run the event loop, which can delete the item; the QPointer then reads null.
        if (!item)
            break;
        const QPointF now = item->mapToScene(QPointF(0, 0));
        // A frame inside a page transition resets the count even when the item did not move.
        still = now == last && !inPageTransition(item) ? still + 1 : 0;
        last = now;
    }
    // Only the item's deletion gives false; running out of frames still gives true.
    return !item.isNull();
}

bool scrollToEnd(QQuickItem* target)
{
    const QPointer<QQuickItem> flickable(target);
    if (!flickable)
        return false;
    // The top includes the top margin.
    const qreal origin = flickable->property("originY").toReal() - flickable->property("topMargin").toReal();
    flickable->setProperty("contentY", origin);
    QTest::qWait(20);
    // A ListView's content height is an estimate until its last delegates exist, so the end
    // is asked of the view after every step.
    for (int step = 0; step < 100000 && flickable && !flickable->property("atYEnd").toBool(); ++step) {
        // The largest contentY: e.g. originY 0, contentHeight 2000, no margin and height 500 give
        // 1500, reached in steps to 500, 1000 and 1500.
        const qreal end = flickable->property("originY").toReal() + flickable->property("contentHeight").toReal() +
                          flickable->property("bottomMargin").toReal() - flickable->height();
        // One view height per step, never past the end.
        const qreal next = std::min(flickable->property("contentY").toReal() + flickable->height(), end);
        flickable->setProperty("contentY", next);
        QTest::qWait(16);
    }
    return flickable && flickable->property("atYEnd").toBool();
}

int countNamed(QQuickItem* item, const QString& pattern)
{
    if (!item)
        return 0;
    // The match is not anchored: "row" also counts "row12" and "arrow"; the root item counts too.
    const QRegularExpression name(pattern);
    int count = 0;
    QList<QQuickItem*> pending{item};
    while (!pending.isEmpty()) {
        // An explicit stack replaces recursion, so deep trees do not grow the call stack.
        QQuickItem* next = pending.takeLast();
        count += name.match(next->objectName()).hasMatch() ? 1 : 0;
        pending.append(next->childItems());
    }
    return count;
}

int framesDrawnWithin(QQuickItem* item, int milliseconds)
{
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window)
        return 0;
    int frames = 0;
    const QMetaObject::Connection counting =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
    QTest::qWait(milliseconds);
    QObject::disconnect(counting);
    return frames;
}

bool waitUntilSettled(QQuickWindow* window)
{
    QElapsedTimer sinceFrame;
    sinceFrame.start();
    // Every drawn frame restarts the timer; the window is settled once 150 ms pass without one.
    const QMetaObject::Connection watching =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&sinceFrame] { sinceFrame.restart(); });
    // A change made just before the call has not asked for its frame yet.
    QTest::qWait(20);
    const bool settled = QTest::qWaitFor([&] { return sinceFrame.elapsed() >= 150; }, 5000);
    QObject::disconnect(watching);
    return settled;
}

qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    // No VmRSS line, like an unreadable file, gives -1.
    return -1;
}

} // namespace testsupport
