/*
 * A virtual clock for shell tests. Waits and repeating ticks are stored as entries in a map
 * ordered by deadline, then by scheduling id, and nothing runs until advance is called. advance
 * takes due entries in order and sets the virtual time to each entry's deadline before running it.
 * It puts repeating ticks back one interval later and drains Qt's posted events after each entry.
 * A coroutine wait suspends on FakeSleep, which schedules its own resumption as a one-shot entry.
 */
#include "fake_clock.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <coroutine>

namespace shelltest {

namespace {

class FakeTicker : public splash::Clock::Ticker {
public:
    explicit FakeTicker(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    // Removing the tick from the clock; the cancel function holds the clock's this, so the clock
    // must outlive every handle.
    ~FakeTicker() override { cancel_(); }

private:
    std::function<void()> cancel_;
};

} // namespace

// Not in the anonymous namespace: the frame of FakeClock::wait, which holds one, is not either.
struct FakeSleep {
    FakeClock& clock;
    std::chrono::milliseconds delay;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        // The coroutine resumes inside advance, at its virtual deadline.
        clock.schedule(delay, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}
};

void settleEvents()
{
    // Ten rounds also handle events posted while handling events, up to that depth.
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

FakeClock::FakeClock() : start_(QDateTime::currentDateTime()), now_(start_) { install(this); }

FakeClock::~FakeClock() { install(nullptr); }

QCoro::Task<> FakeClock::wait(std::chrono::milliseconds delay)
{
    FakeSleep sleep{*this, delay};
    co_await sleep;
}

std::unique_ptr<splash::Clock::Ticker> FakeClock::every(std::chrono::milliseconds interval, std::function<void()> tick)
{
    const quint64 id = add(now_.addMSecs(interval.count()), Entry{std::move(tick), interval});
    return std::make_unique<FakeTicker>([this, id] { cancel(id); });
}

void FakeClock::schedule(std::chrono::milliseconds delay, std::function<void()> action)
{
    add(now_.addMSecs(delay.count()), Entry{std::move(action), std::chrono::milliseconds(0)});
}

quint64 FakeClock::add(QDateTime deadline, Entry entry)
{
    const quint64 id = nextId_++;
    entries_.emplace(Key{deadline, id}, std::move(entry));
    return id;
}

void FakeClock::cancel(quint64 id)
{
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->first.second == id) {
            entries_.erase(entry);
            return;
        }
    }
}

int FakeClock::runningTickers() const
{
    int count = 0;
    for (const auto& [key, entry] : entries_)
        count += entry.interval.count() > 0 ? 1 : 0;
    return count;
}

void FakeClock::advance(std::chrono::milliseconds by)
{
    const QDateTime target = now_.addMSecs(by.count());
    settleEvents();
    // Deadlines equal to target still run. Example: with a tick every 40 ms from 0, advance(100)
    // runs it at 40 and 80, and the one due at 120 waits.
    while (!entries_.empty() && entries_.begin()->first.first <= target) {
        // Extracted before running, so the action may add or cancel entries without breaking the
        // loop.
        auto due = entries_.extract(entries_.begin());
        now_ = due.key().first;
        Entry entry = std::move(due.mapped());
        if (entry.interval.count() > 0) {
            // A repeating tick keeps its id, so its handle can still cancel it.
            entries_.emplace(Key{now_.addMSecs(entry.interval.count()), due.key().second}, entry);
        }
        entry.action();
        settleEvents();
    }
    now_ = target;
    settleEvents();
}

} // namespace shelltest
