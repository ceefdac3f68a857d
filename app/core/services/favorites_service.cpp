#include "core/services/favorites_service.h"

#include "platform/preferences.h"

#include <exception>
#include <optional>

namespace core {

namespace {

const QString kFavoritesKey = QStringLiteral("favorite_devices");

// One cache for the process. Overlapping calls share it: whoever reads the store first fills
// it, and later readers keep what is there, so no change is lost between two awaits.
std::optional<QStringList> cachedList;
std::optional<QSet<QString>> cachedSet;

QSet<QString> setOf(const QStringList& ids) { return QSet<QString>(ids.begin(), ids.end()); }

} // namespace

QCoro::Task<QStringList> FavoritesService::getFavoriteDeviceIds()
{
    if (!cachedList) {
        const platform::Preferences preferences;
        std::optional<QStringList> stored = co_await preferences.getStringList(kFavoritesKey);
        if (!cachedList)
            cachedList = stored.value_or(QStringList());
    }
    co_return QStringList(*cachedList); // a copy: QCoro moves from a returned lvalue
}

QCoro::Task<QSet<QString>> FavoritesService::getFavoriteDeviceIdsSet()
{
    if (!cachedSet) {
        const QStringList ids = co_await getFavoriteDeviceIds();
        if (!cachedSet)
            cachedSet = setOf(ids);
    }
    co_return QSet<QString>(*cachedSet);
}

QCoro::Task<bool> FavoritesService::toggleFavorite(QString deviceId)
{
    co_await getFavoriteDeviceIds();
    if (!cachedSet)
        cachedSet = setOf(*cachedList);
    // The store changes only this id in the list as it holds it now, so another copy of the
    // program changing its favourites at the same moment loses nothing.
    const platform::Preferences preferences;
    if (cachedSet->contains(deviceId)) {
        cachedList.reset();
        cachedSet.reset();
        co_await preferences.removeFromStringList(kFavoritesKey, deviceId);
        // Dropped again: a read that overlapped the removal may have filled them meanwhile.
        cachedList.reset();
        cachedSet.reset();
        co_return false;
    }
    cachedList->append(deviceId);
    cachedSet->insert(deviceId);
    std::exception_ptr failure;
    try {
        co_await preferences.addToStringList(kFavoritesKey, deviceId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // What was not stored must not show as a favourite: the next read goes to the store.
        cachedList.reset();
        cachedSet.reset();
        std::rethrow_exception(failure);
    }
    co_return true;
}

void FavoritesService::clearCacheForTesting()
{
    cachedList.reset();
    cachedSet.reset();
}

} // namespace core
