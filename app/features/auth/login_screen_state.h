#pragma once

#include "features/auth/auth_form_state.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace auth {

// The sign-in form: e-mail and password, checked when "Sign In" is pressed; a successful
// sign-in routes by the stored role like the splash screen, a failed one shows its
// sentence in the error box.
class LoginScreenState : public AuthFormState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(bool serverSetupAvailable READ serverSetupAvailable CONSTANT)
public:
    explicit LoginScreenState(QObject* parent = nullptr);

    QString email() const { return email_; }
    void setEmail(const QString& email);
    QString password() const { return password_; }
    void setPassword(const QString& password);
    bool passwordHidden() const { return passwordHidden_; }
    QString emailError() const { return emailError_; }
    QString passwordError() const { return passwordError_; }
    // Whether this build has the server-setup page.
    bool serverSetupAvailable() const;

    // "Sign In".
    Q_INVOKABLE void login() { _login(); }
    Q_INVOKABLE void togglePasswordHidden();
    // "Sign Up": registration opens above this screen.
    Q_INVOKABLE void openRegister();
    Q_INVOKABLE void openServerSetup();

signals:
    void emailChanged();
    void passwordChanged();
    void passwordHiddenChanged();

private:
    void initState() override;
    QCoro::Task<> _initializeApiService();
    QCoro::Task<> _login();
    bool _validate();

    QString email_;
    QString password_;
    bool passwordHidden_ = true;
    QString emailError_;
    QString passwordError_;
};

} // namespace auth
