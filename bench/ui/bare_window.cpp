// The start-up baseline: a bare Qt Quick window with one Text. Writes the moment its first
// frame reached the screen to stderr as the program does under DRAVIKS_REPORT_FIRST_FRAME.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>
#include <chrono>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    QQuickWindow window;
    window.resize(1280, 860);
    window.setColor(QColor(0x19, 0x1c, 0x1b));
    QQmlEngine engine;
    QQmlComponent text(&engine);
    text.setData("import QtQuick\nText { anchors.centerIn: parent; text: \"Draviks\"; color: \"white\" }", QUrl());
    auto* item = qobject_cast<QQuickItem*>(text.create());
    item->setParentItem(window.contentItem());
    std::atomic_bool reported = false;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&reported] {
            if (reported.exchange(true))
                return;
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::fprintf(stderr, "draviks: first frame %lld\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stderr);
        },
        Qt::DirectConnection);
    window.show();
    return QGuiApplication::exec();
}
