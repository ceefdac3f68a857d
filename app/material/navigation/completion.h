#pragma once

#include <QTimer>
#include <QVariant>

#include <coroutine>
#include <memory>
#include <optional>

namespace material {

// The result of a route or a modal: completed once, awaited by whoever opened it. The
// awaiting coroutine is resumed from the event loop, never inside the call that closes.
class Completion {
public:
    void complete(QVariant result)
    {
        if (result_)
            return;
        result_ = std::move(result);
        if (waiter_)
            QTimer::singleShot(0, [waiter = std::exchange(waiter_, {})] { waiter.resume(); });
    }
    bool isCompleted() const { return result_.has_value(); }

    struct Awaiter {
        std::shared_ptr<Completion> completion;
        bool await_ready() const noexcept { return completion->isCompleted(); }
        void await_suspend(std::coroutine_handle<> handle) { completion->waiter_ = handle; }
        QVariant await_resume() const { return *completion->result_; }
    };

private:
    std::optional<QVariant> result_;
    std::coroutine_handle<> waiter_;
};

// Lets QML use the tasks that the navigator and the messenger hand out (then()). Safe to
// call more than once.
void registerQmlTaskType();

} // namespace material
