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
// A figure in kB of a /proc file, such as "Pss:" of smaps_rollup; -1 when there is none.
long kbFieldOf(const QString& procFile, const QByteArray& field);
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

// The longest stretch the UI thread works without once looking for new input: the time
// between two polls of its event loop (Qt's GLib loop, as the program runs on xcb), less the
// probe's own work in it (ProbeWork). All that a tap, a timer, a reply or a frame's polish
// and sync does between two polls is one stretch, however many events it took. One meter at
// a time, made on the UI thread.
class StallMeter {
public:
    StallMeter();
    ~StallMeter();
    StallMeter(const StallMeter&) = delete;
    StallMeter& operator=(const StallMeter&) = delete;
    double longestMs() const;
    // The most time the UI thread ran on a core in one stretch: its own work, without the
    // time other processes took the core or it waited for the render thread.
    double longestOnCpuMs() const;

    // The probe's own checks and readings, taken out of the stretch they fall in.
    class ProbeWork {
    public:
        ProbeWork();
        ~ProbeWork();
        ProbeWork(const ProbeWork&) = delete;
        ProbeWork& operator=(const ProbeWork&) = delete;

    private:
        Clock::time_point start_;
        double startOnCpuMs_;
    };

private:
    friend struct PollClock;
    Clock::time_point polled_;
    double polledOnCpuMs_;
    double probeMs_ = 0;
    double probeOnCpuMs_ = 0;
    double longestMs_ = 0;
    double longestOnCpuMs_ = 0;
};

// Whether the window draws through OpenGL, as the program does for its users.
bool drawsWithOpenGl(QQuickWindow& window);

// Runs the event loop, checking the condition every 5 ms, until it holds or the time is up.
bool until(const std::function<bool()>& condition, int timeoutMs);

// Runs the event loop until the condition holds after a frame reached the screen.
bool untilFramed(QQuickWindow& window, const FrameClock& frames, const std::function<bool()>& condition,
                 int timeoutMs = 60000);
// Runs the event loop for that long.
void idle(int ms);

// Scrolls the list to its end a page per frame-time, so that every delegate is made once,
// and prints the worst gap between frames as scroll_worst_gap. False unless the last row
// was made.
bool scrollToEnd(const FrameClock& frames, QQuickItem& list);

// What both sides of a list's comparison print once the list shows its rows (from `start`):
// shown, stall_opening (the UI thread's longest stretch until a second after), pss_kb; after
// scrolling it to the end: scroll_worst_gap, scrolled_pss_kb; and stall, the longest stretch
// over both, and stall_on_cpu, the most time on a core in one stretch.
bool reportShownAndScrolled(QQuickWindow& window, const FrameClock& frames, Clock::time_point start,
                            const StallMeter& stalls, const std::function<QQuickItem*()>& shownList);

} // namespace bench
