#pragma once

#include "features/splash/clock.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace shelltest {

// A clock that stands still until the test advances it. Waits and ticks fire in time order,
// and the Qt events they cause (channel replies, queued calls) are handled between them,
// at the virtual time they happened. Installed as the splash screen's clock while it lives.
class FakeClock : public splash::Clock {
public:
    FakeClock();
    ~FakeClock() override;

    QDateTime now() const override { return now_; }
    QCoro::Task<> wait(std::chrono::milliseconds delay) override;
    std::unique_ptr<Ticker> every(std::chrono::milliseconds interval, std::function<void()> tick) override;

    // Milliseconds since the clock was made.
    qint64 elapsedMs() const { return start_.msecsTo(now_); }
    void advance(std::chrono::milliseconds by);
    int runningTickers() const;

    // Runs a function once, `delay` from now (a reply that takes its time).
    void schedule(std::chrono::milliseconds delay, std::function<void()> action);

private:
    struct Entry {
        std::function<void()> action;
        std::chrono::milliseconds interval{0}; // 0: once
    };
    using Key = std::pair<QDateTime, quint64>; // deadline, then order of scheduling

    quint64 add(QDateTime deadline, Entry entry);
    void cancel(quint64 id);

    QDateTime start_;
    QDateTime now_;
    quint64 nextId_ = 0;
    std::map<Key, Entry> entries_;
};

// Handles the Qt events that are due now, including those that they post in turn.
void settleEvents();

} // namespace shelltest
