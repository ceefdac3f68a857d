/*
 * Runs the tabbed main screen: a fixed list of four tabs, the selected index, and the screen URL
 * to show. After the first frame, it offers the owner tour and pre-compiles those of the other
 * tabs' pages that exist in the resources. A tab whose page is missing shows the placeholder
 * screen.
 */
#include "features/main/main_screen_state.h"

#include "features/main/feature_pages.h"
#include "features/tutorial/owner_tutorial_launcher.h"

#include <QDebug>
#include <QPointer>

namespace features {

MainScreenState::MainScreenState(QObject* parent) : ScreenState(parent) {}

void MainScreenState::initState()
{
    // Both steps wait for the first frame. The tour coroutine's task is dropped, so prepareTabs
    // runs without waiting for the tour.
    afterNextFrame([this] {
        _tryShowOwnerTutorial();
        prepareTabs();
    });
}

const QList<MainScreenState::Tab>& MainScreenState::tabs()
{
    // Built once on first use; its size bounds the selected index to 0..3.
    static const QList<Tab> tabs{
        {QStringLiteral("Dashboard"), QStringLiteral("dashboard"), QUrl(QString::fromLatin1(pages::kDashboardScreen))},
        {QStringLiteral("Devices"), QStringLiteral("devices"), QUrl(QString::fromLatin1(pages::kDevicesScreen))},
        {QStringLiteral("Actions"), QStringLiteral("alarm"), QUrl(QString::fromLatin1(pages::kRemindersScreen))},
        {QStringLiteral("Profile"), QStringLiteral("person"),
         QUrl(QStringLiteral("qrc:/Draviks/Profile/ProfileScreen.qml"))},
    };
    return tabs;
}

const QUrl& MainScreenState::placeholderScreen()
{
    static const QUrl placeholder(QStringLiteral("qrc:/Draviks/Main/PlaceholderTab.qml"));
    return placeholder;
}

void MainScreenState::setSelectedIndex(int index)
{
    // Out-of-range and unchanged indexes are ignored, so selectedIndex_ always names a tab and the
    // signal fires only on a real change.
    if (index < 0 || index >= tabs().size() || index == selectedIndex_)
        return;
    selectedIndex_ = index;
    emit selectedIndexChanged();
}

void MainScreenState::prepareTabs()
{
    QList<QUrl> others = app::otherTabScreens(tabs(), selectedIndex_);
    // Missing pages are dropped first, so only pages present in the resources are handed to
    // preparePages.
    others.removeIf([](const QUrl& screen) { return !isPageAvailable(screen); });
    preparePages(others);
}

QVariantList MainScreenState::destinations() const { return app::tabDestinations(tabs()); }

QUrl MainScreenState::currentScreen() const
{
    // selectedIndex_ is always in range, so at() here is valid.
    const QUrl& screen = tabs().at(selectedIndex_).screen;
    return isPageAvailable(screen) ? screen : placeholderScreen();
}

QCoro::Task<> MainScreenState::_tryShowOwnerTutorial()
{
    QPointer<MainScreenState> self(this);
    try {
        QCoro::Task<std::optional<tutorial::OwnerTutorialAction>> tour =
            tutorial::OwnerTutorialLauncher::maybeLaunch(this);
        const std::optional<tutorial::OwnerTutorialAction> action = co_await std::move(tour);
        // Nothing more to do when no action came back, or when the screen went away while waiting.
        if (!action || !self || !mounted())
            co_return;
        QCoro::Task<> opened = tutorial::OwnerTutorialLauncher::handleAction(this, *action);
        co_await std::move(opened);
    } catch (const std::exception& error) {
        // The tour is an offer; the main screen works the same without it.
        qWarning() << "The owner tutorial could not run:" << error.what();
    }
}

} // namespace features

#include "moc_main_screen_state.cpp"
