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

// The longest stretch the UI thread runs between waking up and going back to sleep: the
// longest time it answers no input and prepares no frame.
class StallMeter {
public:
    StallMeter();
    ~StallMeter();
    StallMeter(const StallMeter&) = delete;
    StallMeter& operator=(const StallMeter&) = delete;
    double longestMs() const;

private:
    QMetaObject::Connection blocking_;
    QMetaObject::Connection waking_;
    Clock::time_point awake_;
    bool running_ = true;
    double longestMs_ = 0;
};

// Runs the event loop until the condition holds after a frame reached the screen.
bool untilFramed(QQuickWindow& window, const FrameClock& frames, const std::function<bool()>& condition,
                 int timeoutMs = 60000);
// Runs the event loop for that long.
void idle(int ms);

// Scrolls the list to its end a page per frame-time, so that every delegate is made once,
// and prints the worst gap between frames as scroll_worst_gap.
bool scrollToEnd(const FrameClock& frames, QQuickItem& list);

// What both sides of a list's comparison print once the list shows its rows (from `start`):
// shown, pss_kb; after scrolling it to the end: scroll_worst_gap, scrolled_pss_kb; and
// stall, the UI thread's longest stretch over both.
bool reportShownAndScrolled(QQuickWindow& window, const FrameClock& frames, Clock::time_point start,
                            const StallMeter& stalls, const std::function<QQuickItem*()>& shownList);

} // namespace bench
