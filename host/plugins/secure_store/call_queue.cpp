/*
 * Collects store calls in order; add reports true only for the first call since the last takeAll.
 */
#include "call_queue.h"

#include <utility>

namespace host {

bool CallQueue::add(StoreCall call)
{
    calls_.push_back(std::move(call));
    return !std::exchange(told_, true);
}

std::vector<StoreCall> CallQueue::takeAll()
{
    told_ = false;
    return std::exchange(calls_, {});
}

} // namespace host
