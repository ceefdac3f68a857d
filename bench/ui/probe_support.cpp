#include "probe_support.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace bench {

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long pssKb()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void print(const char* key, double value)
{
    std::printf("%s %.3f\n", key, value);
    std::fflush(stdout);
}

FrameClock::FrameClock(QQuickWindow& window)
{
    swapped_ = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [this] {
            std::lock_guard lock(mutex_);
            frames_.push_back(Clock::now());
        },
        Qt::DirectConnection);
}

FrameClock::~FrameClock() { QObject::disconnect(swapped_); }

int FrameClock::count() const
{
    std::lock_guard lock(mutex_);
    return int(frames_.size());
}

std::vector<Clock::time_point> FrameClock::since(int first) const
{
    std::lock_guard lock(mutex_);
    return {frames_.begin() + std::min<std::size_t>(first, frames_.size()), frames_.end()};
}

StallMeter::StallMeter() : awake_(Clock::now())
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    blocking_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [this] {
        if (running_)
            longestMs_ = std::max(longestMs_, msSince(awake_));
        running_ = false;
    });
    waking_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [this] {
        if (!running_)
            awake_ = Clock::now();
        running_ = true;
    });
}

StallMeter::~StallMeter()
{
    QObject::disconnect(blocking_);
    QObject::disconnect(waking_);
}

double StallMeter::longestMs() const { return std::max(longestMs_, running_ ? msSince(awake_) : 0.0); }

namespace {

// Runs an event loop, checking the condition every 5 ms, until it holds or the time is up.
// The loop sleeps between checks, so that the stall meter sees only real work.
bool spin(const std::function<bool()>& condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    bool held = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            held = true;
            loop.quit();
        }
    });
    poll.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return held;
}

} // namespace

bool untilFramed(QQuickWindow& window, const FrameClock& frames, const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    if (!spin(condition, timeoutMs))
        return false;
    const int seen = frames.count();
    window.update();
    return spin([&] { return frames.count() > seen; }, std::max<int>(1000, timeoutMs - int(waited.elapsed())));
}

void idle(int ms)
{
    spin([] { return false; }, ms);
}

bool scrollToEnd(const FrameClock& frames, QQuickItem& list)
{
    // The farthest contentY; ListView's estimate of its content grows as delegates are made.
    const auto end = [&list] {
        return std::max<qreal>(0, list.property("originY").toReal() + list.property("contentHeight").toReal() +
                                      list.property("bottomMargin").toReal() - list.height());
    };
    const int first = frames.count();
    QTimer step;
    int stillAtEnd = 0;
    QObject::connect(&step, &QTimer::timeout, [&] {
        const qreal y = list.property("contentY").toReal();
        const qreal last = end();
        if (y >= last) {
            ++stillAtEnd;
            return;
        }
        stillAtEnd = 0;
        list.setProperty("contentY", std::min(last, y + list.height()));
    });
    step.start(16);
    const bool reached = spin([&] { return stillAtEnd >= 10; }, 300000);
    step.stop();
    const std::vector<Clock::time_point> swapped = frames.since(first);
    double worst = 0;
    for (std::size_t i = 1; i < swapped.size(); ++i)
        worst = std::max(worst, std::chrono::duration<double, std::milli>(swapped[i] - swapped[i - 1]).count());
    print("scroll_worst_gap", worst);
    return reached;
}

bool reportShownAndScrolled(QQuickWindow& window, const FrameClock& frames, Clock::time_point start,
                            const StallMeter& stalls, const std::function<QQuickItem*()>& shownList)
{
    QQuickItem* list = nullptr;
    if (!untilFramed(window, frames, [&] { return (list = shownList()) != nullptr; }))
        return false;
    print("shown", msSince(start));
    idle(1000);
    print("pss_kb", pssKb());
    if (!scrollToEnd(frames, *list))
        return false;
    idle(1000);
    print("scrolled_pss_kb", pssKb());
    print("stall", stalls.longestMs());
    return true;
}

} // namespace bench
