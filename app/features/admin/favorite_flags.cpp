/*
 * Sets each device's favourite flag from whether its id is in the favourite-id set, which is
 * awaited once from the favorites service, and returns the devices.
 */
#include "features/admin/favorite_flags.h"

#include "core/services/favorites_service.h"

namespace admin {

QCoro::Task<QList<core::Device>> withFavoriteFlags(QList<core::Device> devices)
{
    QCoro::Task<QSet<QString>> read = core::FavoritesService::getFavoriteDeviceIdsSet();
    const QSet<QString> favorites = co_await std::move(read);
    for (core::Device& device : devices)
        device.isFavorite = favorites.contains(device.id);
    co_return devices;
}

} // namespace admin
