#pragma once

#include <QQuickItem>
#include <QQuickWindow>

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

// What the probes of bench_ui share: frames as they reach the screen, the UI thread's busy
// time, PSS, and the "key value" lines they print.
namespace bench {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start);
long pssKb();
void print(const char* key, double value);

// Frames as they reach the screen, stamped on the thread that swaps them.
class FrameClock {
public:
    explicit FrameClock(QQuickWindow& window);
    ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;
    int count() const;
    std::vector<Clock::time_point> since(int first) const;

private:
    mutable std::mutex mutex_;
    std::vector<Clock::time_point> frames_;
    QMetaObject::Connection swapped_;
};

// Time the UI thread spends between waking up and going back to sleep.
class BusyMeter {
public:
    BusyMeter();
    ~BusyMeter();
    BusyMeter(const BusyMeter&) = delete;
    BusyMeter& operator=(const BusyMeter&) = delete;
    double busyMs() const;

private:
    QMetaObject::Connection blocking_;
    QMetaObject::Connection waking_;
    Clock::time_point awake_;
    bool running_ = true;
    double busyMs_ = 0;
};

// Runs the event loop until the condition holds after a frame reached the screen.
bool untilFramed(QQuickWindow& window, const FrameClock& frames, const std::function<bool()>& condition,
                 int timeoutMs = 60000);
// Runs the event loop until a frame beyond the first `seen` frames reached the screen.
bool untilFrameAfter(const FrameClock& frames, int seen, int timeoutMs = 10000);
// Runs the event loop for that long.
void idle(int ms);

// The UI thread's work for a change: busy time over the second after `change` runs, less the
// busy time of a quiet second before it (frames the window draws anyway).
double workOf(const std::function<void()>& change);

// Scrolls the list down through its content at 40 px a frame-time and prints the median
// and worst gap between frames.
void measureScrolling(const FrameClock& frames, QQuickItem& list);

} // namespace bench
