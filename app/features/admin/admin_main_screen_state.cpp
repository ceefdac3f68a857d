/*
 * Holds the admin console's fixed tab table and the selected index. currentScreen and destinations
 * are both read from the same static list, and after the first frame the pages of the tabs not
 * shown are prepared.
 */
#include "features/admin/admin_main_screen_state.h"

namespace admin {

AdminMainScreenState::AdminMainScreenState(QObject* parent) : ScreenState(parent) {}

const QList<AdminMainScreenState::Tab>& AdminMainScreenState::tabs()
{
    // Built once on first use; this order is the order of selectedIndex values and of the
    // navigation bar.
    static const QList<Tab> tabs{
        {QStringLiteral("Dashboard"), QStringLiteral("dashboard"),
         QUrl(QStringLiteral("qrc:/Draviks/Admin/AdminDashboardScreen.qml"))},
        {QStringLiteral("Devices"), QStringLiteral("devices"),
         QUrl(QStringLiteral("qrc:/Draviks/Admin/AdminDevicesScreen.qml"))},
        {QStringLiteral("Users"), QStringLiteral("group"),
         QUrl(QStringLiteral("qrc:/Draviks/Admin/AdminUsersScreen.qml"))},
        {QStringLiteral("Profile"), QStringLiteral("person"),
         QUrl(QStringLiteral("qrc:/Draviks/Profile/ProfileScreen.qml"))},
    };
    return tabs;
}

void AdminMainScreenState::initState()
{
    // Runs after a frame, so preparing the other tabs' pages comes after the first page is shown.
    afterNextFrame([this] { preparePages(app::otherTabScreens(tabs(), selectedIndex_)); });
}

void AdminMainScreenState::setSelectedIndex(int index)
{
    // Out-of-range indexes are ignored, which keeps tabs().at in currentScreen within bounds; an
    // unchanged index emits nothing.
    if (index < 0 || index >= tabs().size() || index == selectedIndex_)
        return;
    selectedIndex_ = index;
    emit selectedIndexChanged();
}

QVariantList AdminMainScreenState::destinations() const { return app::tabDestinations(tabs()); }

} // namespace admin

#include "moc_admin_main_screen_state.cpp"
