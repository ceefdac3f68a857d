#include "call_queue.h"

#include <utility>

namespace host {

bool CallQueue::add(StoreCall call)
{
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
    return !std::exchange(told_, true);
}

std::vector<StoreCall> CallQueue::takeAll()
{
    const std::lock_guard lock(mutex_);
    if (calls_.empty())
        told_ = false;
    return std::exchange(calls_, {});
}

} // namespace host
