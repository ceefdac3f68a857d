// The stall meter's own check, on the platform the probes use: a window with a running
// animation, then a deliberate 80 ms busy loop on the UI thread in a timer, in a posted
// event, in a tap's handler and spread over the delegates of a list made in one go. The
// meter must report each as at least 80 ms, and a quiet second of the probes' own polling
// and frames as almost nothing.
//   stall_check
// Prints "key value" lines (quiet, quiet_on_cpu, timer, posted, tap, list in ms); exits 1
// when the meter is wrong.
#include "probe_support.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr double kBusyMs = 80;
// The 5 ms polling and the animation's frames are the probes' and Qt's, not a stall. Judged on
// the UI thread's own time: on a loaded machine its wall-clock stretches include waits for the
// render thread's frames.
constexpr double kQuietMs = 10;
constexpr int kListRows = 8;

// Keeps the UI thread working, not sleeping, for that long.
class BusyLoop : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void run(double ms)
    {
        const bench::Clock::time_point start = bench::Clock::now();
        while (bench::msSince(start) < ms) {}
        ++runs;
    }

    int runs = 0;
};

constexpr const char* kSceneQml = R"(
import QtQuick
Rectangle {
    color: "#191c1b"
    property alias list: list
    Rectangle {
        width: 80; height: 80; color: "#8ad5c0"
        RotationAnimation on rotation { from: 0; to: 360; duration: 2000; loops: Animation.Infinite }
    }
    MouseArea {
        objectName: "tapArea"
        x: 200; width: 200; height: 200
        onClicked: busy.run(80)
    }
    ListView {
        id: list
        x: 400; width: 400; height: 800
        delegate: Rectangle {
            width: 400; height: 40; color: "#242b29"
            Component.onCompleted: busy.run(10)
        }
    }
}
)";

// The meter's longest stretch over one deliberate stall, started by `stall` and over once
// the busy loop ran `runs` times more.
double measured(BusyLoop& busy, int runs, const std::function<void()>& stall)
{
    bench::idle(300);
    const bench::StallMeter meter;
    const int before = busy.runs;
    stall();
    (void)bench::until([&] { return busy.runs >= before + runs; }, 5000);
    bench::idle(200);
    return meter.longestMs();
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    BusyLoop busy;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("busy"), &busy);
    QQmlComponent component(&engine);
    component.setData(kSceneQml, QUrl(QStringLiteral("qrc:/bench/StallCheck.qml")));
    QQuickWindow window;
    window.resize(1000, 860);
    const std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    bench::FrameClock frames(window);
    window.show();
    if (!bench::untilFramed(window, frames, [] { return true; }) || !bench::drawsWithOpenGl(window)) {
        std::fprintf(stderr, "stall_check: the window does not draw with OpenGL\n");
        return 1;
    }

    double quiet = 0;
    double quietOnCpu = 0;
    {
        bench::idle(300);
        const bench::StallMeter meter;
        bench::idle(1000);
        quiet = meter.longestMs();
        quietOnCpu = meter.longestOnCpuMs();
    }
    const double timer = measured(busy, 1, [&] { QTimer::singleShot(20, &busy, [&] { busy.run(kBusyMs); }); });
    const double posted = measured(busy, 1, [&] {
        QMetaObject::invokeMethod(
            &busy, [&] { busy.run(kBusyMs); }, Qt::QueuedConnection);
    });
    const double tap = measured(busy, 1, [&] { QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(300, 100)); });
    auto* list = root->property("list").value<QQuickItem*>();
    const double rows = measured(busy, kListRows, [&] { list->setProperty("model", kListRows); });

    bench::print("quiet", quiet);
    bench::print("quiet_on_cpu", quietOnCpu);
    bench::print("timer", timer);
    bench::print("posted", posted);
    bench::print("tap", tap);
    bench::print("list", rows);
    const bool right =
        quietOnCpu < kQuietMs && timer >= kBusyMs && posted >= kBusyMs && tap >= kBusyMs && rows >= kBusyMs;
    return right ? 0 : 1;
}

#include "stall_check.moc"
