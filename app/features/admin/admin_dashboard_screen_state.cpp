/*
 * Drives the admin dashboard. initState takes ApiService from providers and starts _loadData,
 * which fetches all devices, marks favorites, then gets the electrician total, all one after
 * another. The new list and the total are stored together only after all three steps finish. After
 * each await, a QPointer and mounted() check make sure a state that was destroyed or unmounted in
 * the meantime changes nothing. A failed device load becomes errorMessage_, a failed total counts
 * as 0, and the role check shows the stored role in a snack bar.
 */
#include "features/admin/admin_dashboard_screen_state.h"

#include "core/services/api_service.h"
#include "core/services/network_error_handler.h"
#include "core/utils/free_off_thread.h"
#include "core/utils/json_reader.h"
#include "features/admin/favorite_flags.h"
#include "features/app/debug_print.h"
#include "material/navigation/messenger.h"
#include "material/navigation/snack_bars.h"

#include <QPointer>

namespace admin {

namespace {

constexpr int kRoleSnackBarMs = 3000;

material::SnackBar roleSnackBar(const std::optional<qint64>& role)
{
    // A missing role is shown as "null".
    return material::plainSnackBar(QStringLiteral("Current User Role: %1 (1=electrician, 2=owner, 3=admin)")
                                       .arg(role ? QString::number(*role) : QStringLiteral("null")),
                                   kRoleSnackBarMs);
}

} // namespace

AdminDashboardScreenState::AdminDashboardScreenState(QObject* parent) : ScreenState(parent) {}

void AdminDashboardScreenState::initState()
{
    api_ = &providers().read<core::ApiService>();
    _loadData();
}

QCoro::Task<qint64> AdminDashboardScreenState::_loadElectricianTotal()
{
    try {
        QCoro::Task<core::ApiService::Json> request = api_->getElectricians();
        // The catch below also takes the TypeFailure raised when "total" is not an integer.
        const core::ApiService::Json answer = co_await std::move(request);
        // A total that is not an integer raises here and counts 0 like a failed call.
        co_return core::json::integerOr(answer, "total", 0);
    } catch (const std::exception& error) {
        app::debugPrint(QStringLiteral("Failed to load electricians: %1").arg(QString::fromUtf8(error.what())));
        co_return 0;
    }
}

// std::exchange empties devices_ before the old list goes to freeOffThread.
AdminDashboardScreenState::~AdminDashboardScreenState() { core::freeOffThread(std::exchange(devices_, {})); }

QCoro::Task<> AdminDashboardScreenState::_loadData()
{
    QPointer<AdminDashboardScreenState> self(this);
    // The loading flag is set and the old error cleared before the first await, so a reload shows
    // at once.
    loading_ = true;
    errorMessage_.reset();
    emit changed();
    try {
        QCoro::Task<QList<core::Device>> request = api_->getAllDevicesAdmin();
        QList<core::Device> devices = co_await std::move(request);
        if (!self || !mounted())
            co_return;
        QCoro::Task<QList<core::Device>> marking = withFavoriteFlags(std::move(devices));
        QList<core::Device> marked = co_await std::move(marking);
        if (!self || !mounted())
            co_return;
        QCoro::Task<qint64> electricians = _loadElectricianTotal();
        const qint64 total = co_await std::move(electricians);
        if (!self || !mounted())
            co_return;
        // Nothing is stored until every step has succeeded, so a failure keeps the previous
        // devices and total.
        core::freeOffThread(std::exchange(devices_, std::move(marked)));
        electricianTotal_ = total;
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        // Only the message changes; the devices and total from the last success stay in place.
        errorMessage_ = core::NetworkErrorHandler::getUserFriendlyErrorMessage(error);
    }
    // Reached after a success or after a caught failure while still mounted. Unmounted paths
    // return earlier and leave loading_ as it is.
    loading_ = false;
    emit changed();
}

QCoro::Task<> AdminDashboardScreenState::_checkUserRole()
{
    QPointer<AdminDashboardScreenState> self(this);
    try {
        QCoro::Task<std::optional<qint64>> read = api_->getUserRole();
        const std::optional<qint64> role = co_await std::move(read);
        if (!self || !mounted())
            co_return;
        // Shown only if the state is still alive and mounted once the read ends.
        messenger().showSnackBar(roleSnackBar(role));
    } catch (const std::exception& error) {
        // A developer's check: an unreadable store shows nothing.
        app::debugPrint(QStringLiteral("Failed to read the user role: %1").arg(QString::fromUtf8(error.what())));
    }
}

} // namespace admin

#include "moc_admin_dashboard_screen_state.cpp"
