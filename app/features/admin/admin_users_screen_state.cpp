#include "features/admin/admin_users_screen_state.h"

#include "core/services/api_service.h"
#include "core/services/network_error_handler.h"
#include "features/admin/user_list.h"
#include "features/app/debug_print.h"

#include <QPointer>
#include <QVariantMap>

namespace admin {

AdminUsersScreenState::AdminUsersScreenState(QObject* parent)
    : ScreenState(parent), cards_(new AdminUserCardsModel(this))
{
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
    QStringList ids;
    ids.reserve(users_.size());
    for (const Json& user : std::as_const(users_))
        ids.append(recordIdOf(user));
    cards_->setPlaces(ids, [this](int place) {
        if (place >= users_.size())
            return app::KeyedRowModel::Row();
        const Json& user = users_.at(place);
        return cards_->rowFrom({
            {QStringLiteral("userId"), recordIdOf(user)},
            {QStringLiteral("name"), userDisplayName(user)},
            {QStringLiteral("email"), memberText(user, "email").value_or(QStringLiteral("No email"))},
            {QStringLiteral("devices"), deviceCountText(deviceCounts_.value(recordIdOf(user)))},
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
    QCoro::Task<Json> usersRequest = api_->getAllUsers();
    QCoro::Task<QList<core::Device>> devicesRequest = api_->getAllDevicesAdmin();
    try {
        QList<core::Device> devices;
        try {
            devices = co_await std::move(devicesRequest);
        } catch (const std::exception& error) {
            // The counts are extra: without devices every user just has none.
            app::debugPrint(
                QStringLiteral("Failed to load devices for user counts: %1").arg(QString::fromUtf8(error.what())));
        }
        if (!self || !mounted())
            co_return;
        const Json answer = co_await std::move(usersRequest);
        if (!self || !mounted())
            co_return;
        users_ = usersOf(answer);
        deviceCounts_ = deviceCountsByUser(devices);
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        errorMessage_ = core::NetworkErrorHandler::getUserFriendlyErrorMessage(error);
    }
    loading_ = false;
    emit changed();
}

} // namespace admin

#include "moc_admin_users_screen_state.cpp"
