#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace testsupport {

// The outcome of a task that runs on while the test drives the window. Shared, so that a
// task that ends after its test still has somewhere to write.
template <typename T>
struct TaskResult {
    bool done = false;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr failure;
};

namespace detail {
template <typename T>
QCoro::Task<> collect(QCoro::Task<T> task, std::shared_ptr<TaskResult<T>> result)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            result->value = true;
        } else {
            result->value = co_await std::move(task);
        }
    } catch (...) {
        result->failure = std::current_exception();
    }
    result->done = true;
}
} // namespace detail

template <typename T>
std::shared_ptr<TaskResult<T>> start(QCoro::Task<T> task)
{
    auto result = std::make_shared<TaskResult<T>>();
    detail::collect(std::move(task), result);
    return result;
}

} // namespace testsupport
