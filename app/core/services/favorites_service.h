#pragma once

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

namespace core {

// The favourite devices of this computer (preferences "favorite_devices"), cached for the
// process after the first read.
class FavoritesService {
public:
    FavoritesService() = delete;

    static QCoro::Task<QStringList> getFavoriteDeviceIds();
    static QCoro::Task<QSet<QString>> getFavoriteDeviceIdsSet();
    // Adds the id when it is no favourite, removes it when it is; true when it is one now.
    static QCoro::Task<bool> toggleFavorite(QString deviceId);

    // Forgets the cached ids, so the next read goes to the store (tests change the store
    // under the service).
    static void clearCacheForTesting();
};

} // namespace core
