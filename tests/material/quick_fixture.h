#pragma once

#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// An offscreen Qt Quick window with the kit's QML modules, a Messenger and a Navigator.
class QuickFixture : public ::testing::Test {
protected:
    QuickFixture();
    ~QuickFixture() override;

    // Shows the QML text (which may import Draviks.Material and Draviks.Widgets) as the
    // window's content; fails the test when it does not load.
    QQuickItem* show(const QByteArray& qml, QSize size = {480, 640});

    // Finds an item by object name among the visual and the object children (items that a
    // Repeater makes are only visual children).
    template <typename T = QQuickItem>
    T* find(const QString& objectName) const
    {
        auto* item = qobject_cast<T*>(search(view_.contentItem(), objectName));
        EXPECT_NE(item, nullptr) << "no item " << objectName.toStdString();
        return item;
    }
    static QObject* search(QObject* from, const QString& objectName);

    // Centre of the item in window coordinates.
    static QPoint centreOf(QQuickItem* item);
    void press(QQuickItem* item);
    void release(QQuickItem* item);
    void releaseAt(QPoint windowPoint);
    void click(QQuickItem* item);
    // Waits until every transition in the window has ended.
    void settle();

    QQuickView view_;
    material::Messenger messenger_{*view_.engine()};
    material::Navigator navigator_{*view_.engine(), &messenger_};
};
