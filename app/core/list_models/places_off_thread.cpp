#include "core/list_models/places_off_thread.h"

#include "core/services/answer_reader.h"

#include <memory>

namespace app {

QCoro::Task<KeyedRowModel::Places> placesOffThread(std::function<QStringList()> ids)
{
    // Owned by the work, not borrowed from this frame.
    auto places = std::make_shared<KeyedRowModel::Places>();
    QCoro::Task<> making = core::runOffThread(
        [places, ids = std::move(ids)] { *places = KeyedRowModel::placesOf(ids()); }, core::PoolHeap::keep);
    co_await std::move(making);
    co_return std::move(*places);
}

} // namespace app
