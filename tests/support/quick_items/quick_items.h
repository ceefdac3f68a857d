#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

namespace testsupport {

// The first visible item of that name under `item`, the topmost first (later children are
// drawn above earlier ones); null when there is none.
QQuickItem* findVisible(QQuickItem* item, const QString& objectName);

// Scrolls every vertical Flickable around the item so that the item is in view.
void scrollIntoView(QQuickItem* item);

// Waits (up to about 3 s) until the item has not moved for four frames and no page stack
// around it is in a transition: page transitions, rising sheets. False when the item went away
// meanwhile.
bool waitUntilStill(QQuickItem* item);

// Scrolls a vertical Flickable (a ListView) from its top to its end a page at a time, waiting
// a frame per page so that each page's delegates are made and drawn, as a user's scroll does.
// False when it did not reach the end.
bool scrollToEnd(QQuickItem* flickable);

// How many items in the tree of `item` have a name that matches the pattern, shown or not
// (how many delegates a view has made).
int countNamed(QQuickItem* item, const QString& pattern);

// How many frames the item's window draws over the next milliseconds.
int framesDrawnWithin(QQuickItem* item, int milliseconds);

// Waits (up to about 5 s) until the window has drawn no frame for 150 ms: every transition,
// fade and slide has ended, however slowly a loaded machine ran them. False on time-out.
bool waitUntilSettled(QQuickWindow* window);

// The bytes of this process's memory that are resident now.
qint64 residentBytes();

} // namespace testsupport
