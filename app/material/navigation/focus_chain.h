#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace material {

// The keyboard focus beyond what Qt Quick does by itself (singleton FocusChain): Tab kept
// inside an overlay and taken through lazily made lists in row order, and the focused
// control scrolled into view.
class FocusChain : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Moves the focus to the next (or previous) control of the Tab chain that lies inside
    // `scope`, wrapping round, as if Tab (Shift+Tab) were pressed with nothing outside it.
    // False when nothing inside takes the focus.
    Q_INVOKABLE static bool moveWithin(QQuickItem* scope, bool forward);

    // Tab and Shift+Tab go through the list view's rows in their order, each row made as it
    // is reached: into the list at its first row, or from after it at its last.
    Q_INVOKABLE static void orderByRows(QQuickItem* list);

    // While trapped (the newest trap of its window counts), Tab and Shift+Tab move only
    // within the scope: an open overlay keeps the focus from what lies behind it. Qt Quick
    // moves the focus at the focused control itself, before the keys reach the overlay.
    Q_INVOKABLE static void trap(QQuickItem* scope);
    Q_INVOKABLE static void release(QQuickItem* scope);

    // The item's group in reading order, as the arrow keys go along it in a desktop's tab rows
    // and radio groups: its siblings of the same kind that are shown and enabled or, for a
    // `grouped` item apart from the others, the `grouped` ones of its kind below the nearest
    // ancestor that holds another. Empty when it has none.
    Q_INVOKABLE static QList<QQuickItem*> groupOf(QQuickItem* item);

    // Moves the focus to the next (`step` 1) or previous (-1) member of the item's group,
    // wrapping round except at a list's ends; in a list that makes its rows as they scroll
    // into view, to the member in the next row, which it brings into view. The member
    // reached, or null when there is none.
    Q_INVOKABLE static QQuickItem* moveInGroup(QQuickItem* item, int step);

    // An arrow key in a group: moves as moveInGroup does and, when the member reached
    // `choosesOnArrow`, calls its `choose()`, as a desktop's radio buttons are chosen as the
    // arrows reach them. False when there was no member to move to.
    Q_INVOKABLE static bool arrowTo(QQuickItem* item, int step);

    // Brings the list view's row into view, which makes it, and gives the focus to it or, when
    // it takes none from Tab, to its first control that does. False when there is none.
    Q_INVOKABLE static bool focusRow(QQuickItem* list, int row);

    // Scrolls every Flickable around the item so that all of it (or as much as fits) is in view.
    Q_INVOKABLE static void reveal(QQuickItem* item);
};

} // namespace material
