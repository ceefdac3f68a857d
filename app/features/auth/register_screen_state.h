/*
 * Declares the QML registration-form state. It has four text properties, each with its own change
 * signal. Its four error properties share the base's fieldErrorsChanged, so one validation pass
 * refreshes every message. signUp and openSignIn are its actions; the loading flag and the error
 * box come from AuthFormState.
 */
#pragma once

#include "features/auth/auth_form_state.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace auth {

// The registration form: name, e-mail, password and its confirmation, checked when
// "Sign Up" is pressed. A new account sends the user to a fresh sign-in screen.
class RegisterScreenState : public AuthFormState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY confirmPasswordChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString confirmPasswordError READ confirmPasswordError NOTIFY fieldErrorsChanged)
public:
    explicit RegisterScreenState(QObject* parent = nullptr);

    QString name() const { return name_; }
    // Each setter emits only when the text differs, through the base's replaceText. It leaves the
    // field's error message alone; that message changes only when Sign Up runs.
    void setName(const QString& name);
    QString email() const { return email_; }
    void setEmail(const QString& email);
    QString password() const { return password_; }
    void setPassword(const QString& password);
    QString confirmPassword() const { return confirmPassword_; }
    void setConfirmPassword(const QString& confirmPassword);
    QString nameError() const { return nameError_; }
    QString emailError() const { return emailError_; }
    QString passwordError() const { return passwordError_; }
    QString confirmPasswordError() const { return confirmPasswordError_; }

    // "Sign Up".
    Q_INVOKABLE void signUp() { _register(); }
    // "Sign In": a new sign-in screen takes this screen's place.
    Q_INVOKABLE void openSignIn();

signals:
    void nameChanged();
    void emailChanged();
    void passwordChanged();
    void confirmPasswordChanged();

private:
    // Sets loading for the length of the backend call and clears it afterwards if the state is
    // still mounted.
    QCoro::Task<> _register();
    bool _validate();
    void _showRegistered();

    QString name_;
    QString email_;
    QString password_;
    QString confirmPassword_;
    // Empty means the field passed or has not been checked yet.
    QString nameError_;
    QString emailError_;
    QString passwordError_;
    QString confirmPasswordError_;
};

} // namespace auth
