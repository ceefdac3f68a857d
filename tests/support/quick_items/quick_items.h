#pragma once

#include <QQuickItem>
#include <QString>

namespace testsupport {

// The first visible item of that name under `item`, the topmost first (later children are
// drawn above earlier ones); null when there is none.
QQuickItem* findVisible(QQuickItem* item, const QString& objectName);

// Scrolls every vertical Flickable around the item so that the item is in view.
void scrollIntoView(QQuickItem* item);

// Waits (up to about 3 s) until the item has not moved for four frames: page transitions,
// rising sheets. False when the item went away meanwhile.
bool waitUntilStill(QQuickItem* item);

} // namespace testsupport
