/*
 * Offscreen Qt Quick test window setup for the QuickFixture base class. The constructor prepares
 * the view and engine once, and show() then compiles QML text and hands the result to the view.
 * search() finds items by object name for the find() template, centreOf() turns an item into a
 * window point for the mouse helpers, and settle() waits for drawing to stop. The mouse helpers
 * assume show() has already exposed the window.
 */
#include "quick_fixture.h"

#include "quick_items.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QtQml/qqmlextensionplugin.h>

// Links the statically built Draviks QML plugins so that their modules can be imported without
// loading plugins from disk.
Q_IMPORT_QML_PLUGIN(Draviks_MaterialPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_WidgetsPlugin)

QuickFixture::QuickFixture()
{
    // Lets the engine resolve QML modules that are bundled in the resource system.
    view_.engine()->addImportPath(QStringLiteral("qrc:/"));
    // The root item follows the view's size, so the resize() in show() also sizes the QML root.
    view_.setResizeMode(QQuickView::SizeRootObjectToView);
}

QuickFixture::~QuickFixture() = default;

QQuickItem* QuickFixture::show(const QByteArray& qml, QSize size)
{
    QQmlComponent component(view_.engine());
    // The qrc URL gives the inline text a base location, so relative references resolve as they
    // would for a file in the resources.
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Main.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.create());
    // A failed load is recorded with the QML errors but does not abort, so callers must handle the
    // null return.
    EXPECT_NE(root, nullptr) << component.errorString().toStdString();
    if (!root)
        return nullptr;
    // Hands the already created root to the view instead of letting the view build the component a
    // second time.
    view_.setContent(component.url(), nullptr, root);
    view_.resize(size);
    view_.show();
    // Mouse events sent before the window is exposed can be lost, so every later press or click
    // depends on this wait.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view_));
    return root;
}

// Depth-first, pre-order search that returns the first match. It visits the object children and
// then any visual children not already among them, so Repeater delegates are reached. A null start
// returns null.
QObject* QuickFixture::search(QObject* from, const QString& objectName)
{
    if (!from)
        return nullptr;
    if (from->objectName() == objectName)
        return from;
    QObjectList next = from->children();
    if (auto* item = qobject_cast<QQuickItem*>(from)) {
        for (QQuickItem* child : item->childItems()) {
            if (!next.contains(child))
                next.append(child);
        }
    }
    for (QObject* child : next) {
        if (QObject* found = search(child, objectName))
            return found;
    }
    return nullptr;
}

QPoint QuickFixture::centreOf(QQuickItem* item)
{
    // Maps the item's local centre into scene coordinates and rounds it. For example, a 300×150
    // item at (0, 200) gives (150, 275).
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void QuickFixture::press(QQuickItem* item)
{
    QTest::mousePress(&view_, Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

void QuickFixture::release(QQuickItem* item)
{
    QTest::mouseRelease(&view_, Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

void QuickFixture::releaseAt(QPoint windowPoint)
{
    // Moves the pointer first so the item sees it leave before the button is released at the new
    // point.
    QTest::mouseMove(&view_, windowPoint);
    QTest::mouseRelease(&view_, Qt::LeftButton, Qt::NoModifier, windowPoint);
}

void QuickFixture::click(QQuickItem* item)
{
    QTest::mouseClick(&view_, Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

// The message is attached only when the wait helper reports failure.
void QuickFixture::settle() { EXPECT_TRUE(testsupport::waitUntilSettled(&view_)) << "the window kept drawing"; }

// event_recorder.h has no source of its own.
#include "moc_event_recorder.cpp"
