#include "quick_items.h"

#include <QPointer>
#include <QTest>

#include <algorithm>

namespace testsupport {

QQuickItem* findVisible(QQuickItem* item, const QString& objectName)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    const QList<QQuickItem*> children = item->childItems();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (QQuickItem* found = findVisible(*child, objectName))
            return found;
    }
    return nullptr;
}

void scrollIntoView(QQuickItem* item)
{
    for (QQuickItem* ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (!ancestor->inherits("QQuickFlickable"))
            continue;
        const qreal viewHeight = ancestor->height();
        const qreal contentHeight = ancestor->property("contentHeight").toReal();
        if (contentHeight <= viewHeight)
            continue; // does not scroll vertically
        auto* content = ancestor->property("contentItem").value<QQuickItem*>();
        const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
        const qreal contentY = ancestor->property("contentY").toReal();
        if (top >= contentY && top + item->height() <= contentY + viewHeight)
            continue;
        const qreal maximum = contentHeight - viewHeight;
        ancestor->setProperty("contentY", std::clamp<qreal>(top - 48, 0, maximum));
    }
}

bool waitUntilStill(QQuickItem* target)
{
    const QPointer<QQuickItem> item(target);
    QPointF last(-1e9, -1e9);
    int still = 0;
    for (int frame = 0; frame < 200 && item && still < 4; ++frame) {
        QTest::qWait(16);
        if (!item)
            break;
        const QPointF now = item->mapToScene(QPointF(0, 0));
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return !item.isNull();
}

} // namespace testsupport
