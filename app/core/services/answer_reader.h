#pragma once

#include "core/services/http_response.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace core {

// Bodies from this size on are read on a pool thread: decoding and parsing them, and reading
// the records out of them, would hold up the UI thread for more than a frame.
inline constexpr qsizetype kReadOffThreadFrom = 256 * 1024;

// What a pool thread does with its free heap pages once a read is done. A read that built a
// whole answer's tree leaves them with the thread's heap, as the program's memory for good,
// unless they are given back; giving them back costs every thread's next allocations page
// faults, so a read that builds one record at a time keeps them. Pages are given back once the
// reads have paused for a moment, not while the screen shows what was read.
enum class PoolHeap { giveBack, keep };

// Runs work on a pool thread; the awaiting coroutine resumes on its own thread and gets what
// work threw, rethrown. work must touch nothing that lives on the UI thread.
QCoro::Task<> runOffThread(std::function<void()> work, PoolHeap heap);

// read(response): at once for a body smaller than offThreadFrom, on a pool thread for a larger one.
template <typename Result>
QCoro::Task<Result> readAnswer(HttpResponse response, std::function<Result(const HttpResponse&)> read,
                               PoolHeap heap = PoolHeap::giveBack, qsizetype offThreadFrom = kReadOffThreadFrom)
{
    if (response.body.size() < offThreadFrom)
        co_return read(response);
    // Owned by the work, not borrowed from this frame.
    auto outcome = std::make_shared<std::optional<Result>>();
    QCoro::Task<> reading = runOffThread(
        [outcome, response = std::move(response), read = std::move(read)] { *outcome = read(response); }, heap);
    co_await std::move(reading);
    co_return std::move(**outcome);
}

} // namespace core
