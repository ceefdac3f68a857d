/*
 * Setters shared by the sign-in and registration states. Each one stores the value and emits its
 * change signal only when the value differs, so repeated writes do not re-run QML bindings.
 */
#include "features/auth/auth_form_state.h"

#include "features/auth/sign_in_messages.h"

namespace auth {

void AuthFormState::setLoading(bool loading)
{
    if (loading_ == loading)
        return;
    loading_ = loading;
    emit loadingChanged();
}

void AuthFormState::setErrorMessage(const QString& message)
{
    if (errorMessage_ == message)
        return;
    errorMessage_ = message;
    // Worked out before the signal, because errorIsNetwork shares errorMessageChanged and must
    // already hold the new value when it fires; an empty message never counts as network.
    errorIsNetwork_ = !message.isEmpty() && isNetworkMessage(message);
    emit errorMessageChanged();
}

bool AuthFormState::setFieldError(QString& field, const QString& message)
{
    if (field != message) {
        field = message;
        emit fieldErrorsChanged();
    }
    // The pass result depends on the message alone, so it holds even when nothing changed.
    return message.isEmpty();
}

bool AuthFormState::replaceText(QString& field, const QString& text)
{
    if (field == text)
        return false;
    field = text;
    return true;
}

} // namespace auth

#include "moc_auth_form_state.cpp"
