/*
 * Shows the owner tour as a QML layer over the navigator's top page and turns the value it closes
 * with into an action. maybeLaunch allows one automatic start per run. replay skips the checks.
 * Both run _launch, which reads the user's role and, unless forced, the tutorial service's flag.
 * It then passes the still-living screen to _showTour. _showTour builds the layer with a shared
 * Completion, hands it to the layer's flow state, and awaits it. handleAction then opens the
 * screen that the chosen action names.
 */
#include "features/tutorial/owner_tutorial_launcher.h"

#include "core/services/api_service.h"
#include "core/services/tutorial_service.h"
#include "failure/failure.h"
#include "features/main/feature_pages.h"
#include "features/main/screen_scope.h"
#include "features/tutorial/owner_tutorial_flow_state.h"
#include "material/navigation/completion.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace tutorial {

namespace {

// The value compared with getUserRole's answer. Any other stored role stops the automatic start; a
// missing role does not.
constexpr qint64 kOwnerRole = 2;
const QUrl kTourRoute(QStringLiteral("qrc:/Draviks/Tutorial/OwnerTutorialRoute.qml"));

// The tour's layer, made in the window of the navigator's pages, above all of them.
QQuickItem* createTourLayer(QObject* context, const std::shared_ptr<material::Completion>& completion)
{
    // The top page is the one at depth - 1. With an empty page stack there is no page, so no
    // window, and the tour fails instead of showing.
    material::Navigator& navigator = features::navigatorOf(*context);
    QQuickItem* page = navigator.depth() > 0 ? navigator.pageItem(navigator.depth() - 1) : nullptr;
    QQuickWindow* window = page ? page->window() : nullptr;
    if (!window)
        throw core::Failure("The tutorial has no window to show in");
    QQmlEngine* engine = qmlEngine(context);
    QQmlComponent component(engine, kTourRoute);
    // beginCreate leaves the object incomplete. This lets it be placed in the window before
    // completeCreate runs its bindings and completion handlers.
    QObject* created = component.beginCreate(engine->rootContext());
    auto* layer = qobject_cast<QQuickItem*>(created);
    if (!layer) {
        delete created;
        throw core::Failure("The tutorial could not be shown: " + component.errorString().toStdString());
    }
    // The QObject parent makes the content item own the layer. The visual parent makes it drawn in
    // that window.
    layer->setParent(window->contentItem());
    layer->setParentItem(window->contentItem());
    component.completeCreate();
    // Looked up only after completeCreate, once the layer's children exist. The state found here
    // receives the completion that _showTour awaits.
    auto* state = layer->findChild<OwnerTutorialFlowState*>();
    if (!state) {
        delete layer;
        throw core::Failure("The tutorial's view has no state");
    }
    state->setCompletion(completion);
    // The layer fades out after the tour closed, then goes.
    QObject::connect(layer, SIGNAL(dismissed()), layer, SLOT(deleteLater()));
    return layer;
}

} // namespace

// Process-wide, not per screen or per user. Once set, every later maybeLaunch returns nullopt
// until the process restarts.
bool OwnerTutorialLauncher::launchedThisRun_ = false;

QCoro::Task<std::optional<OwnerTutorialAction>> OwnerTutorialLauncher::maybeLaunch(QObject* context)
{
    if (launchedThisRun_)
        co_return std::nullopt;
    // Set before the first await. A second call made while this one is still suspended therefore
    // also returns nullopt, and a declined or failed start still counts.
    launchedThisRun_ = true;
    QCoro::Task<std::optional<OwnerTutorialAction>> launch = _launch(context, false);
    std::optional<OwnerTutorialAction> action = co_await std::move(launch);
    co_return action;
}

QCoro::Task<std::optional<OwnerTutorialAction>> OwnerTutorialLauncher::replay(QObject* context)
{
    QCoro::Task<std::optional<OwnerTutorialAction>> launch = _launch(context, true);
    std::optional<OwnerTutorialAction> action = co_await std::move(launch);
    co_return action;
}

QCoro::Task<std::optional<OwnerTutorialAction>> OwnerTutorialLauncher::_launch(QObject* context, bool force)
{
    // Watches the screen across the awaits below. If it is destroyed meanwhile, the tour is
    // skipped rather than shown in a dead context.
    QPointer<QObject> screen(context);
    core::ApiService& api = features::providersOf(*context).read<core::ApiService>();
    QCoro::Task<std::optional<qint64>> roleRead = api.getUserRole();
    const std::optional<qint64> role = co_await std::move(roleRead);
    // Example: role 2 continues, role 3 returns nullopt, and no stored role continues to the flag
    // check.
    if (!force && role && *role != kOwnerRole)
        co_return std::nullopt;
    if (!force) {
        QCoro::Task<bool> flagRead = core::TutorialService::shouldShowOwnerTutorial();
        const bool show = co_await std::move(flagRead);
        if (!show)
            co_return std::nullopt;
    }
    if (!screen)
        co_return std::nullopt;
    QCoro::Task<std::optional<OwnerTutorialAction>> tour = _showTour(screen);
    std::optional<OwnerTutorialAction> action = co_await std::move(tour);
    co_return action;
}

QCoro::Task<std::optional<OwnerTutorialAction>> OwnerTutorialLauncher::_showTour(QObject* context)
{
    auto completion = std::make_shared<material::Completion>();
    // The returned layer is not kept. Its lifetime follows the content item and its dismissed
    // signal. A Failure thrown while building it leaves this task with that exception.
    createTourLayer(context, completion);
    material::Completion::Awaiter closed{completion};
    const QVariant result = co_await closed;
    // The value the completion was settled with becomes the returned action, or nullopt.
    co_return actionFromResult(result);
}

QCoro::Task<> OwnerTutorialLauncher::handleAction(QObject* context, OwnerTutorialAction action)
{
    material::Navigator& navigator = features::navigatorOf(*context);
    // The switch has no default; each of the four actions has its own case.
    switch (action) {
    case OwnerTutorialAction::goToUnits: {
        QCoro::Task<QVariant> opened = navigator.pushNamed(QStringLiteral("/units"));
        co_await std::move(opened);
        co_return;
    }
    case OwnerTutorialAction::goToAddDevice: {
        QCoro::Task<QVariant> opened = navigator.pushNamed(QStringLiteral("/add-device"));
        co_await std::move(opened);
        co_return;
    }
    case OwnerTutorialAction::goToDevices:
    case OwnerTutorialAction::goToReminders: {
        // Devices and reminders are pushed by page URL, not by route name, so the page's presence
        // in the build is checked first.
        const QUrl page(QString::fromLatin1(action == OwnerTutorialAction::goToDevices
                                                ? features::pages::kDevicesScreen
                                                : features::pages::kRemindersScreen));
        if (!features::isPageAvailable(page))
            throw core::Failure(page.fileName().toStdString() + " is not part of this build");
        QCoro::Task<QVariant> opened = navigator.push(material::Page{page, {}});
        co_await std::move(opened);
        co_return;
    }
    }
}

} // namespace tutorial
