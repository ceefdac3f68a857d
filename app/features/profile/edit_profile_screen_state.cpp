/*
 * Backs the edit-profile screen: initState fills the fields once from the profile given through
 * setProfile, QML writes the fields directly, and save() starts _saveProfile. A save validates the
 * form, publishes the per-field errors and, only when none fail, sends what buildChanges finds
 * changed, then shows a snack bar for no changes, success or failure. Success pops the screen with
 * true.
 */
#include "features/profile/edit_profile_screen_state.h"

#include "core/services/api_service.h"
#include "core/services/network_error_handler.h"
#include "features/profile/profile_values.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/navigation/snack_bars.h"

#include <QPointer>

namespace profile {

namespace {

material::SnackBar noChangesSnackBar() { return material::plainSnackBar(QStringLiteral("No changes to save")); }

} // namespace

EditProfileScreenState::EditProfileScreenState(QObject* parent) : ScreenState(parent) {}

QVariant EditProfileScreenState::profile() const { return profile_ ? QVariant(profile_->toVariantMap()) : QVariant(); }

void EditProfileScreenState::setProfile(const QVariant& profile)
{
    // An invalid, null or non-map variant leaves profile_ empty; the fields are not refilled here,
    // only by _initializeFields during set-up.
    profile_ = profileFromVariant(profile);
    emit profileChanged();
}

void EditProfileScreenState::initState()
{
    api_ = &providers().read<core::ApiService>();
    _initializeFields();
}

void EditProfileScreenState::_initializeFields()
{
    // Missing or null values give empty fields, while numbers and booleans arrive as text through
    // valueText; the password fields always start empty.
    name_ = valueText(profile_, QStringLiteral("name")).value_or(QString());
    email_ = valueText(profile_, QStringLiteral("email")).value_or(QString());
    username_ = valueText(profile_, QStringLiteral("username")).value_or(QString());
    mobile_ = valueText(profile_, QStringLiteral("mobile")).value_or(QString());
    currentPassword_.clear();
    newPassword_.clear();
    confirmPassword_.clear();
    emit fieldsChanged();
}

void EditProfileScreenState::setChangePassword(bool on)
{
    if (on == changePassword_)
        return;
    changePassword_ = on;
    // Only turning the switch off clears anything: the typed passwords and their errors go, so a
    // later save neither checks nor sends them. Turning it on only notifies.
    if (!on) {
        currentPassword_.clear();
        newPassword_.clear();
        confirmPassword_.clear();
        errors_.currentPassword.clear();
        errors_.newPassword.clear();
        errors_.confirmPassword.clear();
        emit fieldsChanged();
        emit errorsChanged();
    }
    emit changePasswordChanged();
}

QVariantMap EditProfileScreenState::errors() const
{
    QVariantMap errors;
    // Only failing fields get a key, named like the matching QML property, so a form whose only
    // failure is the email yields a one-entry map under "email".
    const auto add = [&errors](const char* field, const QString& message) {
        if (!message.isEmpty())
            errors.insert(QString::fromLatin1(field), message);
    };
    add("name", errors_.name);
    add("email", errors_.email);
    add("username", errors_.username);
    add("mobile", errors_.mobile);
    add("currentPassword", errors_.currentPassword);
    add("newPassword", errors_.newPassword);
    add("confirmPassword", errors_.confirmPassword);
    return errors;
}

ProfileForm EditProfileScreenState::form() const
{
    return {name_, email_, username_, mobile_, currentPassword_, newPassword_, confirmPassword_, changePassword_};
}

void EditProfileScreenState::setLoading(bool loading)
{
    if (loading == loading_)
        return;
    loading_ = loading;
    emit loadingChanged();
}

QCoro::Task<> EditProfileScreenState::_saveProfile()
{
    // A second save while a request runs is ignored, so at most one save is in flight.
    if (loading_)
        co_return;
    errors_ = validate(form());
    emit errorsChanged();
    if (errors_.any())
        co_return;
    // The await below can outlive this object; the guarded pointer together with mounted() decides
    // whether the screen may still be touched afterwards.
    QPointer<EditProfileScreenState> self(this);
    setLoading(true);
    const nlohmann::ordered_json changes = buildChanges(profile_, form());
    // A form with nothing changed still passes validation; it gets the snack bar and falls through
    // to clear loading.
    if (changes.empty()) {
        messenger().showSnackBar(noChangesSnackBar());
    } else {
        try {
            QCoro::Task<bool> update = api_->updateUserProfile(changes);
            co_await std::move(update);
            if (!self || !mounted())
                co_return;
            messenger().showSnackBar(
                material::coloredSnackBar(QStringLiteral("Profile updated successfully"), material::kSuccessGreen));
            navigator().pop(true);
        } catch (const std::exception& error) {
            if (!self || !mounted())
                co_return;
            messenger().showSnackBar(withSignInOffer(
                material::coloredSnackBar(QStringLiteral("Failed to update profile: ") +
                                              core::NetworkErrorHandler::getUserFriendlyErrorMessage(error),
                                          material::kFailureRed),
                error));
        }
    }
    // Reached after the no-changes, success and failure paths alike, so loading ends unless the
    // state was destroyed or unmounted meanwhile.
    if (self && mounted())
        setLoading(false);
}

} // namespace profile

#include "moc_edit_profile_screen_state.cpp"
