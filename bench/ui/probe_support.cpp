/*
 * Measures a Qt Quick window from its own UI thread and prints the results as "key value" lines:
 * times since a start, proportional set size read from /proc, frame swap times and the longest gap
 * between the event loop's polls. StallMeter swaps the GLib default context's poll function for
 * PollClock::poll, so each return from poll opens a stretch and the next call closes it; ProbeWork
 * scopes take the probe's own printing, reading and checking out of the open stretch. until,
 * untilFramed and idle wait in a nested event loop instead of sleeping, so waiting is spent in
 * poll and not counted as a stall. Only one StallMeter may exist at a time, which is asserted.
 */
#include "probe_support.h"

#include <QAbstractEventDispatcher>
#include <QSGRendererInterface>
#include <QThread>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <glib.h>

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace bench {

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Returns the first number after the first line that starts with field, e.g. "Pss:   1234 kB"
// gives 1234; -1 if the file cannot be opened or has no such line.
long kbFieldOf(const QString& procFile, const QByteArray& field)
{
    QFile file(procFile);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

long pssKb()
{
    // Reading /proc is the probe's work, kept out of the open stretch.
    const StallMeter::ProbeWork probe;
    return kbFieldOf(QStringLiteral("/proc/self/smaps_rollup"), QByteArrayLiteral("Pss:"));
}

void print(const char* key, double value)
{
    // The flush lets a reader of the pipe see each line as soon as it is printed.
    const StallMeter::ProbeWork probe;
    std::printf("%s %.3f\n", key, value);
    std::fflush(stdout);
}

FrameClock::FrameClock(QQuickWindow& window)
{
    // The slot runs on whichever thread emits frameSwapped, which may be the render thread, so
    // frames_ is guarded by the mutex that the UI thread's readers also take.
    swapped_ = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [this] {
            std::lock_guard lock(mutex_);
            frames_.push_back(Clock::now());
        },
        Qt::DirectConnection);
}

// The slot captures this, so it must be disconnected before the clock goes, even if the window
// lives on.
FrameClock::~FrameClock() { QObject::disconnect(swapped_); }

int FrameClock::count() const
{
    std::lock_guard lock(mutex_);
    return int(frames_.size());
}

std::vector<Clock::time_point> FrameClock::since(int first) const
{
    std::lock_guard lock(mutex_);
    // first comes from an earlier count(); it is clamped, so an index past the end yields an empty
    // vector.
    return {frames_.begin() + std::min<std::size_t>(first, frames_.size()), frames_.end()};
}

namespace {

double threadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

// Stamps the UI thread's polls for the one meter that is running.
struct PollClock {
    static inline StallMeter* meter = nullptr;
    static inline GPollFunc original = nullptr;
    static inline Qt::HANDLE uiThread = nullptr;

    // Closes the stretch since the last return from poll, minus probe work: poll returned at 0 ms,
    // a print took 3 ms, this call at 20 ms gives 17 ms. Time blocked inside the original poll is
    // never counted.
    static gint poll(GPollFD* fds, guint count, gint timeout)
    {
        if (!meter || QThread::currentThreadId() != uiThread)
            return original(fds, count, timeout);
        meter->longestMs_ = std::max(meter->longestMs_, msSince(meter->polled_) - meter->probeMs_);
        meter->longestOnCpuMs_ =
            std::max(meter->longestOnCpuMs_, threadCpuMs() - meter->polledOnCpuMs_ - meter->probeOnCpuMs_);
        const gint ready = original(fds, count, timeout);
        meter->polled_ = Clock::now();
        meter->polledOnCpuMs_ = threadCpuMs();
        // The probe totals belong to the stretch that just closed.
        meter->probeMs_ = 0;
        meter->probeOnCpuMs_ = 0;
        return ready;
    }
};

StallMeter::StallMeter() : polled_(Clock::now()), polledOnCpuMs_(threadCpuMs())
{
    // Qt's GLib loop polls the default context on the UI thread: there is no other poll to stamp.
    if (!QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib"))
        qFatal("the stall meter needs Qt's GLib event loop");
    Q_ASSERT(!PollClock::meter);
    // Kept so that poll can forward to it and the destructor can put it back.
    PollClock::original = g_main_context_get_poll_func(g_main_context_default());
    PollClock::uiThread = QThread::currentThreadId();
    PollClock::meter = this;
    g_main_context_set_poll_func(g_main_context_default(), &PollClock::poll);
}

StallMeter::~StallMeter()
{
    g_main_context_set_poll_func(g_main_context_default(), PollClock::original);
    PollClock::meter = nullptr;
}

// Includes the stretch still open, so a stall in progress when read is counted.
double StallMeter::longestMs() const { return std::max(longestMs_, msSince(polled_) - probeMs_); }

double StallMeter::longestOnCpuMs() const
{
    return std::max(longestOnCpuMs_, threadCpuMs() - polledOnCpuMs_ - probeOnCpuMs_);
}

StallMeter::ProbeWork::ProbeWork() : start_(Clock::now()), startOnCpuMs_(threadCpuMs()) {}

StallMeter::ProbeWork::~ProbeWork()
{
    // Without a meter, or off the UI thread, the scope's time is simply dropped.
    if (PollClock::meter && QThread::currentThreadId() == PollClock::uiThread) {
        PollClock::meter->probeMs_ += msSince(start_);
        PollClock::meter->probeOnCpuMs_ += threadCpuMs() - startOnCpuMs_;
    }
}

bool drawsWithOpenGl(QQuickWindow& window)
{
    return window.rendererInterface() && window.rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
}

bool until(const std::function<bool()>& condition, int timeoutMs)
{
    const auto holds = [&condition] {
        const StallMeter::ProbeWork probe;
        return condition();
    };
    // A condition that already holds returns without entering the loop.
    if (holds())
        return true;
    QEventLoop loop;
    QTimer poll;
    bool held = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (holds()) {
            held = true;
            loop.quit();
        }
    });
    // Between 5 ms checks the loop sits in poll, so waiting adds no stall.
    poll.start(5);
    // On timeout the loop quits with held still false.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return held;
}

bool untilFramed(QQuickWindow& window, const FrameClock& frames, const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    if (!until(condition, timeoutMs))
        return false;
    const int seen = frames.count();
    window.update();
    // Then asks for a frame and waits for a swap newer than seen, so the state is on screen; the
    // rest of the timeout is at least 1000 ms, e.g. 5000 with 4800 spent gives 1000.
    return until([&] { return frames.count() > seen; }, std::max<int>(1000, timeoutMs - int(waited.elapsed())));
}

void idle(int ms)
{
    until([] { return false; }, ms);
}

bool scrollToEnd(const FrameClock& frames, QQuickItem& list)
{
    // The farthest contentY; ListView's estimate of its content grows as delegates are made.
    const auto end = [&list] {
        // E.g. originY 0, contentHeight 5000, bottomMargin 0 and height 800 give 4200.
        return std::max<qreal>(0, list.property("originY").toReal() + list.property("contentHeight").toReal() +
                                      list.property("bottomMargin").toReal() - list.height());
    };
    const int first = frames.count();
    QTimer step;
    int stillAtEnd = 0;
    // Each 16 ms tick moves one page, clamped to the end; ten ticks in a row at the end are
    // needed, since new delegates can grow contentHeight and move the end further.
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
    const bool reached = until([&] { return stillAtEnd >= 10; }, 300000);
    step.stop();
    const std::vector<Clock::time_point> swapped = frames.since(first);
    double worst = 0;
    // Worst gap between consecutive swaps since the scroll began; fewer than two frames leave it
    // 0.
    for (std::size_t i = 1; i < swapped.size(); ++i)
        worst = std::max(worst, std::chrono::duration<double, std::milli>(swapped[i] - swapped[i - 1]).count());
    print("scroll_worst_gap", worst);
    // At the end the last row's delegate exists: the scroll went all the way.
    QQuickItem* lastRow = nullptr;
    QMetaObject::invokeMethod(&list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, lastRow),
                              Q_ARG(int, list.property("count").toInt() - 1));
    if (!lastRow)
        std::fprintf(stderr, "the list's last row was not made by the end of the scroll\n");
    return reached && lastRow;
}

bool reportShownAndScrolled(QQuickWindow& window, const FrameClock& frames, Clock::time_point start,
                            const StallMeter& stalls, const std::function<QQuickItem*()>& shownList)
{
    QQuickItem* list = nullptr;
    if (!untilFramed(window, frames, [&] { return (list = shownList()) != nullptr; }))
        return false;
    print("shown", msSince(start));
    // The idle lets opening work finish before stall_opening is read; stall later covers the whole
    // meter's life, opening included.
    idle(1000);
    print("stall_opening", stalls.longestMs());
    print("pss_kb", pssKb());
    if (!scrollToEnd(frames, *list))
        return false;
    idle(1000);
    print("scrolled_pss_kb", pssKb());
    print("stall", stalls.longestMs());
    print("stall_on_cpu", stalls.longestOnCpuMs());
    return true;
}

} // namespace bench
