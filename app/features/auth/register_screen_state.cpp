/*
 * Drives the registration form. signUp validates all four fields and calls the backend's
 * registerUser. On success it shows a green snack bar and replaces this screen with a new sign-in
 * screen. A failure shows the secure-storage sentence when there is one, otherwise the general
 * friendly message. As in sign-in, loading blocks a second call, and a QPointer with mounted()
 * guards each step after an await.
 */
#include "features/auth/register_screen_state.h"

#include "core/services/api_service.h"
#include "core/services/network_error_handler.h"
#include "features/app/app_pages.h"
#include "features/auth/form_rules.h"
#include "features/auth/sign_in_messages.h"
#include "material/navigation/messenger.h"
#include "material/navigation/snack_bars.h"

#include <QPointer>

namespace auth {

namespace {

} // namespace

RegisterScreenState::RegisterScreenState(QObject* parent) : AuthFormState(parent) {}

void RegisterScreenState::setName(const QString& name)
{
    if (replaceText(name_, name))
        emit nameChanged();
}

void RegisterScreenState::setEmail(const QString& email)
{
    if (replaceText(email_, email))
        emit emailChanged();
}

void RegisterScreenState::setPassword(const QString& password)
{
    if (replaceText(password_, password))
        emit passwordChanged();
}

void RegisterScreenState::setConfirmPassword(const QString& confirmPassword)
{
    if (replaceText(confirmPassword_, confirmPassword))
        emit confirmPasswordChanged();
}

void RegisterScreenState::openSignIn() { replaceWith(app::pages::loginScreen()); }

bool RegisterScreenState::_validate()
{
    // Every field is checked, so all messages show at once.
    const bool nameOk = setFieldError(nameError_, checkName(name_));
    const bool emailOk = setFieldError(emailError_, checkEmail(email_));
    const bool passwordOk = setFieldError(passwordError_, checkNewPassword(password_));
    // Compared with the stored password even when that password failed its own check.
    const bool confirmationOk = setFieldError(confirmPasswordError_, checkConfirmation(confirmPassword_, password_));
    return nameOk && emailOk && passwordOk && confirmationOk;
}

void RegisterScreenState::_showRegistered()
{
    messenger().showSnackBar(
        material::coloredSnackBar(QStringLiteral("Registration successful! Please login."), material::kSuccessGreen));
    // This state's screen leaves the stack here, after the snack bar has been requested through
    // the messenger.
    replaceWith(app::pages::loginScreen());
}

QCoro::Task<> RegisterScreenState::_register()
{
    // One call at a time: the button is disabled meanwhile, and Enter in the last field waits too.
    if (loading() || !_validate())
        co_return;
    setLoading(true);
    setErrorMessage(QString());

    // The coroutine can outlive this object; after each await it is reached only through this
    // guard.
    QPointer<RegisterScreenState> self(this);
    try {
        core::ApiService& api = providers().read<core::ApiService>();
        QCoro::Task<bool> registering = api.registerUser(name_, email_, password_);
        co_await std::move(registering);
        if (self && self->mounted())
            self->_showRegistered();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Unlike sign-in, nothing matches server messages, credentials or status digits here.
        // value_or builds the general message even when the storage sentence is the one used.
        const QString message =
            sessionStorageMessage(failure).value_or(core::NetworkErrorHandler::getUserFriendlyErrorMessage(failure));
        if (self && self->mounted())
            self->setErrorMessage(message);
    }
    // Runs on both paths, but only while the state still exists and is mounted.
    if (self && self->mounted())
        self->setLoading(false);
}

} // namespace auth

#include "moc_register_screen_state.cpp"
