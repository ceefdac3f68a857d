/*
 * Drives the sign-in form. On init it points the API client at the stored server URL. login
 * validates both fields, calls the backend, and on success hands control to the splash screen's
 * role routing. While loading, a second call returns at once and no page opens above the screen.
 * After every await a QPointer and mounted() are checked before the state is touched, since the
 * screen can go away while a call runs.
 */
#include "features/auth/login_screen_state.h"

#include "core/services/api_service.h"
#include "core/services/settings_service.h"
#include "features/app/app_pages.h"
#include "features/auth/form_rules.h"
#include "features/auth/sign_in_messages.h"
#include "features/main/feature_pages.h"
#include "features/splash/role_routing.h"

#include <QDebug>
#include <QPointer>

namespace auth {

LoginScreenState::LoginScreenState(QObject* parent) : AuthFormState(parent) {}

// The returned task is not awaited, so initState does not wait for the URL to be read.
void LoginScreenState::initState() { _initializeApiService(); }

void LoginScreenState::setEmail(const QString& email)
{
    if (replaceText(email_, email))
        emit emailChanged();
}

void LoginScreenState::setPassword(const QString& password)
{
    if (replaceText(password_, password))
        emit passwordChanged();
}

bool LoginScreenState::serverSetupAvailable() const { return features::isPageAvailable(app::pages::settingsPage()); }

void LoginScreenState::togglePasswordHidden()
{
    // Emits on every call, since every call flips the value.
    passwordHidden_ = !passwordHidden_;
    emit passwordHiddenChanged();
}

// While a sign-in is pending nothing opens above this screen: the routing that ends it
// replaces the top page.
void LoginScreenState::openRegister()
{
    if (!loading())
        push(app::pages::registerScreen());
}

void LoginScreenState::openServerSetup()
{
    if (!loading() && serverSetupAvailable())
        push(app::pages::settingsPage());
}

QCoro::Task<> LoginScreenState::_initializeApiService()
{
    try {
        // The service is read before the await, while the state is still alive.
        core::ApiService& api = providers().read<core::ApiService>();
        QCoro::Task<QString> reading = core::SettingsService::getServerUrl();
        const QString url = co_await std::move(reading);
        api.setBaseUrl(url);
    } catch (const std::exception& error) {
        // The client keeps the URL it has.
        qWarning() << "The sign-in screen could not read the server URL:" << error.what();
    }
}

bool LoginScreenState::_validate()
{
    const bool emailPassed = setFieldError(emailError_, checkEmail(email_));
    // Both checks run with no short-circuit, so both field messages update in one press.
    const bool passwordPassed = setFieldError(passwordError_, checkSignInPassword(password_));
    return emailPassed && passwordPassed;
}

QCoro::Task<> LoginScreenState::_login()
{
    // One call at a time: the button is disabled meanwhile, and Enter in the last field waits too.
    if (loading() || !_validate())
        co_return;
    setLoading(true);
    // Clears the previous failure before the new attempt.
    setErrorMessage(QString());

    // The coroutine can resume after this object is destroyed; the guard is then null, and every
    // access after the await goes through it.
    QPointer<LoginScreenState> self(this);
    try {
        core::ApiService& api = providers().read<core::ApiService>();
        QCoro::Task<bool> signingIn = api.login(email_, password_);
        co_await std::move(signingIn);
        // The bool that login returns is not looked at: getting here without an exception counts
        // as success.
        if (self && self->mounted()) {
            QCoro::Task<> routing = splash::routeByRole(*self, QStringLiteral("LoginScreen"));
            co_await std::move(routing);
        }
    } catch (...) {
        const QString message = signInFailureMessage(std::current_exception());
        if (self && self->mounted())
            self->setErrorMessage(message);
    }
    // Reached after both success and failure; the loading flag is reset only while the state still
    // exists and is mounted.
    if (self && self->mounted())
        self->setLoading(false);
}

} // namespace auth

#include "moc_login_screen_state.cpp"
