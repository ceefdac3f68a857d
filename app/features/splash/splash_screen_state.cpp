/*
 * Drives the splash screen from initState. A blink ticker and a letter-by-letter typing coroutine
 * start alongside the route check. The route check reads every stored setting once. It offers
 * fresh settings for a damaged file, goes to sign-in on any other failure, and otherwise runs the
 * authentication check. That check waits for the minimum display time and the end of typing before
 * it routes. All waits and ticks go through clock_, so a test clock drives the timing, and after
 * each await the coroutines re-check a QPointer and mounted().
 */
#include "features/splash/splash_screen_state.h"

#include "core/services/api_service.h"
#include "core/services/favorites_service.h"
#include "core/services/settings_service.h"
#include "core/services/tutorial_service.h"
#include "features/app/app_pages.h"
#include "features/splash/role_routing.h"
#include "material/navigation/messenger.h"
#include "platform/preferences.h"

#include <QDebug>
#include <QPointer>

namespace splash {

namespace {

const QUrl kFreshSettingsDialog(QStringLiteral("qrc:/Draviks/Splash/FreshSettingsDialog.qml"));

// The wait after the letter that made the typing index `typed`.
std::chrono::milliseconds typingDelay(int typed)
{
    // Typed runs 1 to 7 over the seven letters: letters 1–2 wait 100 ms, 3–4 wait 150 ms and 5–7
    // wait 200 ms, so typing takes 2×100 + 2×150 + 3×200 = 1100 ms.
    if (typed <= 2)
        return std::chrono::milliseconds(100);
    if (typed <= 4)
        return std::chrono::milliseconds(150);
    return std::chrono::milliseconds(200);
}

} // namespace

SplashScreenState::SplashScreenState(QObject* parent)
    : app::ScreenState(parent), clock_(Clock::current()), startTime_(clock_.now())
{
}

void SplashScreenState::initState()
{
    // Taken again here, so the minimum display time counts from initState rather than from
    // construction.
    startTime_ = clock_.now();
    // The tick captures this; dispose resets the ticker, and the mounted() check covers ticks that
    // arrive before that.
    cursorTimer_ = clock_.every(kBlinkInterval, [this] {
        if (!mounted())
            return;
        cursorVisible_ = !cursorVisible_;
        emit changed();
    });
    // Both coroutines start without being awaited; they run side by side and meet only through
    // typingComplete_.
    _typeNextCharacter();
    _checkInitialRoute();
}

void SplashScreenState::dispose()
{
    cursorTimer_.reset();
    dotTimer_.reset();
}

QCoro::Task<> SplashScreenState::_typeNextCharacter()
{
    if (!mounted())
        co_return;
    // Past the last letter: typing is marked done, the cursor keeps blinking and the dots begin.
    if (typingIndex_ >= word_.size()) {
        typingComplete_ = true;
        emit changed();
        _startDotAnimation();
        co_return;
    }
    // Example: with typingIndex_ at 2, "Dra" is shown and the index becomes 3, which then picks a
    // 150 ms wait.
    shownText_ = word_.left(typingIndex_ + 1);
    ++typingIndex_;
    emit changed();

    // The wait is not cancelled when the screen closes; the next step finds it gone.
    QPointer<SplashScreenState> self(this);
    QCoro::Task<> waiting = clock_.wait(typingDelay(typingIndex_));
    co_await std::move(waiting);
    // Each step starts the next as a new task instead of looping, so the chain stops once the
    // screen is destroyed.
    if (self)
        self->_typeNextCharacter();
}

void SplashScreenState::_startDotAnimation()
{
    // Resetting first drops any earlier dot ticker, so a second call never leaves two running.
    dotTimer_.reset();
    dotTimer_ = clock_.every(kDotInterval, [this] {
        if (!mounted())
            return;
        // From 0 the count goes 1, 2, 0, so dots() shows one dot, two dots, then none.
        dotCount_ = (dotCount_ + 1) % 3;
        emit changed();
    });
}

QCoro::Task<> SplashScreenState::_checkInitialRoute()
{
    QPointer<SplashScreenState> self(this);
    core::ApiService& api = providers().read<core::ApiService>(); // outlives every screen
    // The exception is kept and handled after the try, because co_await is not allowed inside a
    // catch handler and the damaged-file case must await the dialog.
    std::exception_ptr failure;
    try {
        // The effective URL is never empty (the default server stands in for a missing one),
        // so the check always goes on to the session; sign-in is where server setup is offered.
        QCoro::Task<QString> reading = core::SettingsService::getServerUrl();
        co_await std::move(reading);
        // Every other setting is read once as its type too, so that a file of the wrong shape
        // is offered a fresh start here rather than failing later on some screen.
        QCoro::Task<std::optional<qint64>> readingRole = api.getUserRole();
        co_await std::move(readingRole);
        QCoro::Task<std::optional<QString>> readingUser = api.getUserId();
        co_await std::move(readingUser);
        QCoro::Task<QStringList> readingFavourites = core::FavoritesService::getFavoriteDeviceIds();
        co_await std::move(readingFavourites);
        QCoro::Task<bool> readingTutorial = core::TutorialService::isOwnerTutorialCompleted();
        co_await std::move(readingTutorial);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    // The damaged-file case is checked before the general failure, so only that case gets the
    // dialog.
    if (platform::isSettingsFileDamaged(failure)) {
        QCoro::Task<> offering = self->_offerFreshSettings();
        co_await std::move(offering);
        co_return;
    }
    if (failure) {
        self->replaceWith(app::pages::loginScreen());
        co_return;
    }
    QCoro::Task<> checking = self->_checkAuthentication();
    co_await std::move(checking);
}

QCoro::Task<> SplashScreenState::_offerFreshSettings()
{
    QPointer<SplashScreenState> self(this);
    material::Modal::Options options;
    options.dismissible = false;
    QCoro::Task<QVariant> asking = messenger().showDialog(material::Page{kFreshSettingsDialog, {}}, options);
    const QVariant answer = co_await std::move(asking);
    if (!self || !self->mounted())
        co_return;
    // Any answer other than "startFresh", including an empty variant, counts as declining.
    if (answer.toString() != QLatin1String("startFresh")) {
        // The file stays as it is; the user can repair it and start again.
        self->replaceWith(app::pages::loginScreen());
        co_return;
    }
    bool started = false;
    try {
        const platform::Preferences preferences;
        QCoro::Task<QString> moving = preferences.startFresh();
        const QString keptAs = co_await std::move(moving);
        qInfo() << "The damaged settings file was kept as" << keptAs;
        started = true;
    } catch (const std::exception& error) {
        qWarning() << "Could not start with fresh settings:" << error.what();
    }
    if (!self || !self->mounted())
        co_return;
    if (!started) {
        self->replaceWith(app::pages::loginScreen());
        co_return;
    }
    // With fresh settings in place, the whole route check runs again on the new file.
    QCoro::Task<> checking = self->_checkInitialRoute();
    co_await std::move(checking);
}

QCoro::Task<> SplashScreenState::_checkAuthentication()
{
    QPointer<SplashScreenState> self(this);
    // A local reference, because the final pause below starts without re-checking self, and clock_
    // could not be reached through a destroyed screen.
    Clock& clock = clock_;
    try {
        core::ApiService& api = providers().read<core::ApiService>();
        QCoro::Task<QString> reading = core::SettingsService::getServerUrl();
        const QString url = co_await std::move(reading);
        // The client is pointed at the effective URL before asking whether the stored session is
        // valid.
        api.setBaseUrl(url);
        QCoro::Task<bool> asking = api.isAuthenticated();
        const bool signedIn = co_await std::move(asking);
        if (!self || !self->mounted())
            co_return;

        // Example: if the checks took 800 ms, it waits the remaining 1200 ms; past 2000 ms it does
        // not wait.
        const qint64 elapsed = self->startTime_.msecsTo(clock.now());
        if (elapsed < kMinimumShown.count()) {
            QCoro::Task<> waiting = clock.wait(std::chrono::milliseconds(kMinimumShown.count() - elapsed));
            co_await std::move(waiting);
        }
        // Polls every 100 ms until typing finishes; the loop also ends if the screen goes away.
        while (self && self->mounted() && !self->typingComplete_) {
            QCoro::Task<> polling = clock.wait(kTypingPoll);
            co_await std::move(polling);
        }
        // With the 2000 ms minimum, this 500 ms pause makes the earliest route 2.5 s after
        // initState.
        QCoro::Task<> pausing = clock.wait(kFinalPause);
        co_await std::move(pausing);
        if (!self || !self->mounted())
            co_return;

        if (signedIn) {
            // A failure to read the role propagates to the catch below and ends on sign-in.
            QCoro::Task<> routing = routeByRole(*self, QStringLiteral("SplashScreen"));
            co_await std::move(routing);
        } else {
            self->replaceWith(app::pages::loginScreen());
        }
    } catch (...) {
        // Nothing is reported: every failed check ends on the sign-in screen, at once.
        if (self && self->mounted())
            self->replaceWith(app::pages::loginScreen());
    }
}

} // namespace splash

#include "moc_splash_screen_state.cpp"
