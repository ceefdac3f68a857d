#pragma once

#include "features/app/screen_state.h"
#include "features/profile/edit_profile_form.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace core {
class ApiService;
}

namespace profile {

// The profile editor: fields filled from the given profile, checked when a save starts,
// and only what changed sent. Closes with true once the backend took the changes.
class EditProfileScreenState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    // The profile as the profile screen had it (a map, or nothing).
    Q_PROPERTY(QVariant profile READ profile WRITE setProfile NOTIFY profileChanged)
    Q_PROPERTY(QString name MEMBER name_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString email MEMBER email_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString username MEMBER username_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString mobile MEMBER mobile_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString currentPassword MEMBER currentPassword_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString newPassword MEMBER newPassword_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmPassword MEMBER confirmPassword_ NOTIFY fieldsChanged)
    Q_PROPERTY(bool changePassword READ changePassword WRITE setChangePassword NOTIFY changePasswordChanged)
    Q_PROPERTY(bool currentPasswordHidden MEMBER currentPasswordHidden_ NOTIFY hiddenChanged)
    Q_PROPERTY(bool newPasswordHidden MEMBER newPasswordHidden_ NOTIFY hiddenChanged)
    Q_PROPERTY(bool confirmPasswordHidden MEMBER confirmPasswordHidden_ NOTIFY hiddenChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Field name to its check's message, for the fields that failed at the last save.
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY errorsChanged)
public:
    explicit EditProfileScreenState(QObject* parent = nullptr);

    QVariant profile() const;
    void setProfile(const QVariant& profile);
    bool changePassword() const { return changePassword_; }
    // Turning it off empties the three password fields.
    void setChangePassword(bool on);
    bool loading() const { return loading_; }
    QVariantMap errors() const;

    Q_INVOKABLE void save() { _saveProfile(); }

signals:
    void profileChanged();
    void fieldsChanged();
    void changePasswordChanged();
    void hiddenChanged();
    void loadingChanged();
    void errorsChanged();

private:
    void initState() override;
    void _initializeFields();
    QCoro::Task<> _saveProfile();
    ProfileForm form() const;
    void setLoading(bool loading);

    core::ApiService* api_ = nullptr;
    std::optional<QJsonObject> profile_;
    QString name_;
    QString email_;
    QString username_;
    QString mobile_;
    QString currentPassword_;
    QString newPassword_;
    QString confirmPassword_;
    bool changePassword_ = false;
    bool currentPasswordHidden_ = true;
    bool newPasswordHidden_ = true;
    bool confirmPasswordHidden_ = true;
    bool loading_ = false;
    ProfileFormErrors errors_;
};

} // namespace profile
