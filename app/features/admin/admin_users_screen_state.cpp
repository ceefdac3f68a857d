/*
 * Loads every user and every device, counts each user's devices off the UI thread, and feeds the
 * result to the user cards. _loadData starts both requests, treats the device request as optional
 * and the user request as required, then hands the lists to indexOffThread. That result goes into
 * users_, places_ and deviceCounts_. Each changed signal triggers refreshCards, which gives the
 * model the keys and a function that builds a row on demand from users_. After each await the load
 * stops if the object is destroyed or unmounted.
 */
#include "features/admin/admin_users_screen_state.h"

#include "core/services/answer_reader.h"
#include "core/services/api_service.h"
#include "core/services/network_error_handler.h"
#include "core/utils/free_off_thread.h"
#include "features/admin/user_list.h"
#include "features/app/debug_print.h"

#include <QPointer>
#include <QVariantMap>

namespace admin {

// What a load reads out of its answers. Not in an anonymous namespace: the load's coroutine
// frame holds it.
struct LoadedUsers {
    QList<core::ListedUser> users;
    // Keys of the cards in the users' order, from placesOf over their ids.
    app::KeyedRowModel::Places places;
    // Device count per user id, from deviceCountsByUser.
    QHash<QString, int> deviceCounts;
};

namespace {

// Indexing ten thousand users' cards and counting the devices held the UI thread for tens of
// milliseconds.
QCoro::Task<> indexOffThread(std::shared_ptr<LoadedUsers> loaded, QList<core::ListedUser> users,
                             QList<core::Device> devices)
{
    // The lambda owns the moved lists and writes into the shared LoadedUsers, which the awaiting
    // load reads once the task completes.
    return core::runOffThread(
        [loaded, users = std::move(users), devices = std::move(devices)]() mutable {
            loaded->users = std::move(users);
            QStringList ids;
            ids.reserve(loaded->users.size());
            for (const core::ListedUser& user : std::as_const(loaded->users))
                ids.append(user.id.value_or(QString()));
            loaded->places = app::KeyedRowModel::placesOf(ids);
            loaded->deviceCounts = deviceCountsByUser(devices);
        },
        core::PoolHeap::keep);
}

} // namespace

AdminUsersScreenState::AdminUsersScreenState(QObject* parent)
    : ScreenState(parent), cards_(new AdminUserCardsModel(this))
{
    // Every changed emission, including loading and error changes, rebuilds the cards from the
    // current lists.
    connect(this, &AdminUsersScreenState::changed, this, &AdminUsersScreenState::refreshCards);
}

void AdminUsersScreenState::initState()
{
    api_ = &providers().read<core::ApiService>();
    _loadData();
}

QString AdminUsersScreenState::errorTitle() const
{
    return core::loadFailureTitle(errorMessage_, QStringLiteral("Something went wrong"));
}

void AdminUsersScreenState::refreshCards()
{
    // A card's row is made when the list shows it.
    cards_->setPlaces(places_, [this](int place) {
        // A place past the end of users_ yields an empty row instead of an out-of-bounds read.
        if (place >= users_.size())
            return app::KeyedRowModel::Row();
        const core::ListedUser& user = users_.at(place);
        const QString id = user.id.value_or(QString());
        return cards_->rowFrom({
            {QStringLiteral("userId"), id},
            {QStringLiteral("name"), userDisplayName(user)},
            {QStringLiteral("email"), user.email.value_or(QStringLiteral("No email"))},
            {QStringLiteral("devices"), deviceCountText(deviceCounts_.value(id))},
        });
    });
}

QCoro::Task<> AdminUsersScreenState::_loadData()
{
    QPointer<AdminUsersScreenState> self(this);
    loading_ = true;
    errorMessage_.reset();
    emit changed();
    // Both requests run at once.
    QCoro::Task<core::UserListing> usersRequest = api_->getAllUsers();
    QCoro::Task<QList<core::Device>> devicesRequest = api_->getAllDevicesAdmin();
    try {
        QList<core::Device> devices;
        try {
            // Devices are awaited first, so their failure is caught here without skipping the user
            // request.
            devices = co_await std::move(devicesRequest);
        } catch (const std::exception& error) {
            // The counts are extra: without devices every user just has none.
            app::debugPrint(
                QStringLiteral("Failed to load devices for user counts: %1").arg(QString::fromUtf8(error.what())));
        }
        if (!self || !mounted())
            co_return;
        // A failure here or in requireOnlyObjects goes to the outer catch and becomes the error
        // message, leaving the previous lists in place.
        core::UserListing listing = co_await std::move(usersRequest);
        if (!self || !mounted())
            co_return;
        listing.requireOnlyObjects();
        const auto loaded = std::make_shared<LoadedUsers>();
        QCoro::Task<> indexing = indexOffThread(loaded, listing.users(), std::move(devices));
        co_await std::move(indexing);
        if (!self || !mounted())
            co_return;
        // The old list is swapped out and handed to freeOffThread along with its contents.
        core::freeOffThread(std::exchange(users_, std::move(loaded->users)));
        places_ = std::move(loaded->places);
        deviceCounts_ = std::move(loaded->deviceCounts);
    } catch (const std::exception& error) {
        // If the screen is gone, return without touching any member.
        if (!self || !mounted())
            co_return;
        errorMessage_ = core::NetworkErrorHandler::getUserFriendlyErrorMessage(error);
    }
    // Reached on success and on error, so every load that does not return early ends loading with
    // one changed emission.
    loading_ = false;
    emit changed();
}

} // namespace admin

#include "moc_admin_users_screen_state.cpp"
