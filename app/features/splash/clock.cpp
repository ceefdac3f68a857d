/*
 * Supplies the system clock as the default and lets one other Clock be installed in its place;
 * current() returns the installed one while it is set.
 */
#include "features/splash/clock.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace splash {

namespace {

class TimerTicker : public Clock::Ticker {
public:
    TimerTicker(std::chrono::milliseconds interval, std::function<void()> tick)
    {
        timer_.setInterval(interval);
        // The timer is the connection's context, so ticks end with the timer when the ticker is
        // destroyed.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(tick));
        timer_.start();
    }

private:
    QTimer timer_;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }

    QCoro::Task<> wait(std::chrono::milliseconds delay) override { co_await QCoro::sleepFor(delay); }

    std::unique_ptr<Ticker> every(std::chrono::milliseconds interval, std::function<void()> tick) override
    {
        return std::make_unique<TimerTicker>(interval, std::move(tick));
    }
};

Clock*& installed()
{
    // A raw pointer: the installer keeps ownership, and null must be installed again before that
    // clock is destroyed.
    static Clock* clock = nullptr;
    return clock;
}

} // namespace

Clock& Clock::current()
{
    static SystemClock system;
    return installed() ? *installed() : system;
}

void Clock::install(Clock* clock) { installed() = clock; }

} // namespace splash
