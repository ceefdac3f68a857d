/*
 * Drives the profile tab. initState resolves the API service and theme bloc, relays theme changes
 * as darkModeChanged and starts the profile load; each action from QML is a thin invokable that
 * starts a private coroutine. The coroutines share one pattern: keep a guarded pointer to this,
 * await a request, page, sheet or dialog, then return at once if the state was destroyed or
 * unmounted before touching the screen again. profile_ feeds the name, email and integration
 * tiles, all notified through the single changed signal.
 */
#include "features/profile/profile_screen_state.h"

#include "core/bloc/theme_bloc.h"
#include "core/services/api_service.h"
#include "core/services/network_error_handler.h"
#include "core/services/tutorial_service.h"
#include "failure/failure.h"
#include "features/app/app_pages.h"
#include "features/app/routes.h"
#include "features/main/feature_pages.h"
#include "features/profile/integrations.h"
#include "features/profile/legal_content.h"
#include "features/profile/profile_values.h"
#include "features/tutorial/owner_tutorial_launcher.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/navigation/snack_bars.h"
#include "platform/url_launcher.h"

#include <QDebug>
#include <QVariantMap>

namespace profile {

namespace {

// Only a known role equal to this value may replay the owner tutorial.
constexpr qint64 kOwnerRole = 2;
const QUrl kEditProfileScreen(QStringLiteral("qrc:/Draviks/Profile/EditProfileScreen.qml"));
const QUrl kIntegrationSheet(QStringLiteral("qrc:/Draviks/Profile/IntegrationSheet.qml"));
const QString kConnectResult = QStringLiteral("connect");

// No profile becomes an invalid variant, which the edit screen's setProfile turns back into no
// profile.
material::Page editProfilePage(const std::optional<QJsonObject>& profile)
{
    return {kEditProfileScreen,
            {{QStringLiteral("profile"), profile ? QVariant(profile->toVariantMap()) : QVariant()}}};
}

material::Page integrationSheetPage(const Integration& integration)
{
    return {kIntegrationSheet, sheetProperties(integration)};
}

material::Modal::Options integrationSheetOptions()
{
    material::Modal::Options options;
    // The sheet may take up to 85% of the available height.
    options.maxHeightFraction = 0.85;
    options.showDragHandle = false; // the sheet draws its own
    return options;
}

material::SnackBar ownersOnlySnackBar()
{
    return material::plainSnackBar(QStringLiteral("The immersive tutorial is limited to owner accounts."));
}

// The snack bar's "Install": the store page when the system can open it.
QCoro::Task<> openIfPossible(QUrl link)
{
    try {
        // The link is taken by value so the coroutine frame owns it across its awaits; failures
        // are only logged because this runs from a snack bar action with no caller to report to.
        const platform::UrlLauncher launcher;
        QCoro::Task<bool> check = launcher.canLaunch(link);
        const bool canOpen = co_await std::move(check);
        if (canOpen) {
            QCoro::Task<bool> opening = launcher.launch(link);
            co_await std::move(opening);
        }
    } catch (const std::exception& error) {
        qWarning() << "Could not open" << link << error.what();
    }
}

} // namespace

ProfileScreenState::ProfileScreenState(QObject* parent) : ScreenState(parent) {}

void ProfileScreenState::initState()
{
    api_ = &providers().read<core::ApiService>();
    themeBloc_ = &providers().read<core::ThemeBloc>();
    // Any theme state change re-notifies darkMode, which reads the bloc afresh.
    connect(themeBloc_, &core::ThemeBloc::stateChanged, this, &ProfileScreenState::darkModeChanged);
    _loadUserProfile();
    // The units list opens from here: after the first frame, it is compiled for that tap.
    afterNextFrame([this] {
        const QUrl units = app::pageOfRoute(QStringLiteral("/units"));
        if (features::isPageAvailable(units))
            preparePages({units});
    });
}

QString ProfileScreenState::errorTitle() const
{
    return core::loadFailureTitle(errorMessage_, QStringLiteral("Failed to load profile"));
}

QString ProfileScreenState::name() const
{
    // "Loading..." also stays after a failed load or an empty answer, since it shows whenever the
    // value is missing or null.
    return valueText(profile_, QStringLiteral("name")).value_or(QStringLiteral("Loading..."));
}

QString ProfileScreenState::email() const
{
    return valueText(profile_, QStringLiteral("email")).value_or(QStringLiteral("Loading..."));
}

bool ProfileScreenState::_isPlatformConnected(const QString& key) const { return isPlatformConnected(profile_, key); }

QString ProfileScreenState::_getPlatformStatus(const QString& key) const
{
    return _isPlatformConnected(key) ? QStringLiteral("Connected") : QStringLiteral("Not Connected");
}

QVariantList ProfileScreenState::integrationTiles() const
{
    QVariantList tiles;
    for (const Integration& integration : integrations()) {
        // An unavailable entry always shows "Coming Soon" and never reads as connected, whatever
        // the profile says; the others read their status through isPlatformConnected.
        const bool comingSoon = !integration.available;
        tiles.append(QVariantMap{
            {QStringLiteral("key"), integration.key},
            {QStringLiteral("name"), integration.shortName},
            {QStringLiteral("logo"), integration.logo},
            {QStringLiteral("status"),
             comingSoon ? QStringLiteral("Coming Soon") : _getPlatformStatus(integration.key)},
            {QStringLiteral("connected"), !comingSoon && _isPlatformConnected(integration.key)},
            {QStringLiteral("comingSoon"), comingSoon},
        });
    }
    return tiles;
}

// The bloc pointer is guarded, so once the bloc is gone the switch reads off and toggling does
// nothing.
bool ProfileScreenState::darkMode() const { return themeBloc_ && themeBloc_->isDarkMode(); }

void ProfileScreenState::toggleDarkMode()
{
    if (themeBloc_)
        themeBloc_->add(core::ToggleTheme{});
}

void ProfileScreenState::showFailure(const QString& prefix, const std::exception& error)
{
    messenger().showSnackBar(withSignInOffer(
        material::errorSnackBar(prefix + core::NetworkErrorHandler::getUserFriendlyErrorMessage(error)), error));
}

QCoro::Task<> ProfileScreenState::_loadUserProfile()
{
    QPointer<ProfileScreenState> self(this);
    // Each load clears the error first so the error view and the content never show together.
    loading_ = true;
    errorMessage_.reset();
    emit changed();
    try {
        QCoro::Task<std::optional<core::ApiService::Json>> request = api_->getUserProfile();
        const std::optional<core::ApiService::Json> answer = co_await std::move(request);
        if (!self || !mounted())
            co_return;
        // A missing answer clears the profile, so name and email fall back to "Loading...".
        profile_ = answer ? std::optional<QJsonObject>(toJsonObject(*answer)) : std::nullopt;
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        // On failure profile_ is left as it was, so the tiles keep the last loaded data while
        // hasError is true.
        errorMessage_ = core::NetworkErrorHandler::getUserFriendlyErrorMessage(error);
    }
    loading_ = false;
    emit changed();
}

QCoro::Task<> ProfileScreenState::_editProfile()
{
    QPointer<ProfileScreenState> self(this);
    QCoro::Task<QVariant> edit = navigator().push(editProfilePage(profile_));
    const QVariant result = co_await std::move(edit);
    if (!self || !mounted())
        co_return;
    // Only a real bool true counts; any other result, including an empty one or an integer 1,
    // leaves the profile as it is.
    if (result.metaType() == QMetaType::fromType<bool>() && result.toBool()) {
        // Set before the reload so the first changed it emits already carries the flag.
        editTakesFocus_ = true;
        _loadUserProfile();
    }
}

QCoro::Task<> ProfileScreenState::_openUnits()
{
    try {
        // Errors are only logged; nothing is shown when the page cannot be pushed.
        QCoro::Task<QVariant> units = navigator().pushNamed(QStringLiteral("/units"));
        co_await std::move(units);
    } catch (const std::exception& error) {
        qWarning() << "The units list cannot be opened:" << error.what();
    }
}

// Takes the key by value so the frame keeps its own copy once it suspends; the invokable's const
// reference would not outlive that call.
QCoro::Task<> ProfileScreenState::_showIntegrationDetails(QString key)
{
    const Integration* integration = findIntegration(key);
    if (!integration)
        co_return;
    QPointer<ProfileScreenState> self(this);
    QCoro::Task<QVariant> sheet =
        messenger().showModalBottomSheet(integrationSheetPage(*integration), integrationSheetOptions());
    const QVariant result = co_await std::move(sheet);
    // Only the result "connect" triggers the launch; dismissing the sheet or any other result ends
    // here.
    if (!self || !mounted() || result.toString() != kConnectResult)
        co_return;
    _launchIntegrationApp(key);
}

QCoro::Task<> ProfileScreenState::_launchIntegrationApp(QString key)
{
    const Integration* integration = findIntegration(key);
    // Entries without a valid app link, such as the unavailable one, do nothing.
    if (!integration || !integration->appLink.isValid())
        co_return;
    QPointer<ProfileScreenState> self(this);
    // Copied out before the first await so the catch block and the Install action hold their own
    // values.
    const QUrl appLink = integration->appLink;
    const QUrl storeLink = integration->storeLink;
    const QString name = integration->shortName;
    try {
        const platform::UrlLauncher launcher;
        QCoro::Task<bool> appCheck = launcher.canLaunch(appLink);
        // When the app can be opened but launch reports false, control falls through to the store
        // link instead of stopping.
        if (co_await std::move(appCheck)) {
            QCoro::Task<bool> appOpening = launcher.launch(appLink);
            if (co_await std::move(appOpening))
                co_return;
        }
        QCoro::Task<bool> storeCheck = launcher.canLaunch(storeLink);
        if (!co_await std::move(storeCheck))
            throw core::Failure("Neither the app nor its store page can be opened");
        QCoro::Task<bool> storeOpening = launcher.launch(storeLink);
        co_await std::move(storeOpening);
    } catch (const std::exception&) {
        if (!self || !mounted())
            co_return;
        material::SnackBar snackBar = material::errorSnackBar(
            QStringLiteral("Unable to open %1 app. Please make sure it is installed.").arg(name));
        snackBar.actionLabel = QStringLiteral("Install");
        // The lambda captures the store link by value and starts a fresh coroutine that checks
        // again before opening, since the action may run after this coroutine has ended.
        snackBar.onAction = [storeLink] { openIfPossible(storeLink); };
        messenger().showSnackBar(std::move(snackBar));
    }
}

QCoro::Task<> ProfileScreenState::_showLegalContent(QString kind)
{
    QPointer<ProfileScreenState> self(this);
    try {
        QCoro::Task<core::ApiService::Json> request =
            kind == QLatin1String("terms") ? api_->getTermsOfService() : api_->getPrivacyPolicy();
        const core::ApiService::Json content = co_await std::move(request);
        if (!self || !mounted())
            co_return;
        QCoro::Task<QVariant> dialog = messenger().showDialog(legalContentPage(content));
        co_await std::move(dialog);
    } catch (const std::exception& error) {
        if (self && mounted())
            showFailure(QStringLiteral("Failed to load content: "), error);
    }
}

QCoro::Task<> ProfileScreenState::_replayOwnerTutorial()
{
    QPointer<ProfileScreenState> self(this);
    try {
        QCoro::Task<std::optional<qint64>> roleRead = api_->getUserRole();
        const std::optional<qint64> role = co_await std::move(roleRead);
        if (!self || !mounted())
            co_return;
        // A role that cannot be read does not block the replay; only a known role other than the
        // owner value is refused.
        if (role && *role != kOwnerRole) {
            messenger().showSnackBar(ownersOnlySnackBar());
            co_return;
        }
        QCoro::Task<> reset = core::TutorialService::resetOwnerTutorial();
        co_await std::move(reset);
        if (!self || !mounted())
            co_return;
        QCoro::Task<std::optional<tutorial::OwnerTutorialAction>> tour = tutorial::OwnerTutorialLauncher::replay(this);
        const std::optional<tutorial::OwnerTutorialAction> action = co_await std::move(tour);
        // No action means the tour ended without a choice to follow up.
        if (!action || !self || !mounted())
            co_return;
        QCoro::Task<> opened = tutorial::OwnerTutorialLauncher::handleAction(this, *action);
        co_await std::move(opened);
    } catch (const std::exception& error) {
        if (self && mounted())
            showFailure(QStringLiteral("Unable to launch tutorial: "), error);
    }
}

// Logout reuses _signInAgain as it is.
QCoro::Task<> ProfileScreenState::_logout() { return _signInAgain(); }

} // namespace profile

#include "moc_profile_screen_state.cpp"
