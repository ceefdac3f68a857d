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

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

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
    swapped_ = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] {
        std::lock_guard lock(mutex_);
        frames_.push_back(Clock::now());
    }, Qt::DirectConnection);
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

BusyMeter::BusyMeter() : awake_(Clock::now())
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    blocking_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [this] {
        if (running_)
            busyMs_ += msSince(awake_);
        running_ = false;
    });
    waking_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [this] {
        if (!running_)
            awake_ = Clock::now();
        running_ = true;
    });
}

BusyMeter::~BusyMeter()
{
    QObject::disconnect(blocking_);
    QObject::disconnect(waking_);
}

double BusyMeter::busyMs() const { return busyMs_ + (running_ ? msSince(awake_) : 0); }

namespace {

// Runs an event loop, checking the condition every millisecond, until it holds or the time
// is up. The loop sleeps between checks, so that the busy meter sees only real work.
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
    poll.start(1);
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

bool untilFrameAfter(const FrameClock& frames, int seen, int timeoutMs)
{
    return spin([&] { return frames.count() > seen; }, timeoutMs);
}

void idle(int ms) { spin([] { return false; }, ms); }

double workOf(const std::function<void()>& change)
{
    BusyMeter meter;
    idle(1000);
    const double quiet = meter.busyMs();
    change();
    idle(1000);
    return std::max(0.0, meter.busyMs() - 2 * quiet);
}

void measureScrolling(const FrameClock& frames, QQuickItem& list)
{
    const int first = frames.count();
    const qreal end = std::max<qreal>(0, list.property("contentHeight").toReal() - list.height());
    QTimer step;
    int steps = 0;
    QObject::connect(&step, &QTimer::timeout, [&] {
        list.setProperty("contentY", std::min<qreal>(end, list.property("contentY").toReal() + 40));
        ++steps;
    });
    step.start(16);
    spin([&] { return steps >= 150; }, 20000);
    step.stop();
    const std::vector<Clock::time_point> swapped = frames.since(first);
    std::vector<double> gaps;
    for (std::size_t i = 1; i < swapped.size(); ++i)
        gaps.push_back(std::chrono::duration<double, std::milli>(swapped[i] - swapped[i - 1]).count());
    if (gaps.empty())
        return;
    std::sort(gaps.begin(), gaps.end());
    print("scroll_median_gap", gaps[gaps.size() / 2]);
    print("scroll_worst_gap", gaps.back());
}

} // namespace bench
