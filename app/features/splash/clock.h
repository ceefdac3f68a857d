#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

namespace splash {

// Time as the splash screen sees it: the current time, waits and repeating ticks. The
// application uses the system's clock; a test installs a clock that it advances itself.
class Clock {
public:
    // A repeating tick; it stops when its handle is destroyed.
    class Ticker {
    public:
        virtual ~Ticker() = default;
    };

    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    virtual QCoro::Task<> wait(std::chrono::milliseconds delay) = 0;
    virtual std::unique_ptr<Ticker> every(std::chrono::milliseconds interval, std::function<void()> tick) = 0;

    // The installed clock, else the system's.
    static Clock& current();
    // Null puts the system's clock back.
    static void install(Clock* clock);
};

} // namespace splash
