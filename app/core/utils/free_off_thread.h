#pragma once

#include <QThreadPool>

#include <type_traits>
#include <utility>

namespace core {

// Frees a large value on a pool thread: freeing ten thousand records on the UI thread held it
// up for about 50 ms when a screen closed or loaded its list again. The value must share
// nothing with the UI thread but implicitly shared Qt data, which may be let go anywhere.
template <typename Value>
void freeOffThread(Value&& value)
{
    static_assert(!std::is_lvalue_reference_v<Value>, "hand the value over: freeOffThread(std::move(value))");
    // A plain pointer, so that the pool's copy of the task is the value's only owner.
    auto* held = new Value(std::move(value));
    QThreadPool::globalInstance()->start([held] { delete held; });
}

} // namespace core
