#include "features/admin/admin_main_screen_state.h"

#include <QVariantMap>

namespace admin {

AdminMainScreenState::AdminMainScreenState(QObject* parent) : ScreenState(parent) {}

const QList<AdminMainScreenState::Tab>& AdminMainScreenState::tabs()
{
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
    afterNextFrame([this] {
        QList<QUrl> others;
        for (int i = 0; i < tabs().size(); ++i) {
            if (i != selectedIndex_)
                others.append(tabs().at(i).screen);
        }
        preparePages(others);
    });
}

void AdminMainScreenState::setSelectedIndex(int index)
{
    if (index < 0 || index >= tabs().size() || index == selectedIndex_)
        return;
    selectedIndex_ = index;
    emit selectedIndexChanged();
}

QVariantList AdminMainScreenState::destinations() const
{
    QVariantList destinations;
    for (const Tab& tab : tabs())
        destinations.append(QVariantMap{{QStringLiteral("label"), tab.label}, {QStringLiteral("icon"), tab.icon}});
    return destinations;
}

} // namespace admin

#include "moc_admin_main_screen_state.cpp"
