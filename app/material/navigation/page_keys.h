#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace material {

// The keys that scroll a page, as on a desktop (singleton PageKeys): Page Down and Page Up
// move the view by most of its height, Home and End go to its start and its end.
class PageKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Scrolls for `key` the view that holds `focus`, else the largest view of `page` that
    // scrolls. False when the key is none of the four or nothing scrolls.
    Q_INVOKABLE static bool scroll(QQuickItem* focus, QQuickItem* page, int key);
};

} // namespace material
