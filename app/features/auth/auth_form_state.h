#pragma once

#include "features/app/screen_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>

namespace auth {

// What the sign-in and registration forms share: the busy flag of the backend call and the
// error box above the fields, which looks like a network problem or like an error.
class AuthFormState : public app::ScreenState {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool errorIsNetwork READ errorIsNetwork NOTIFY errorMessageChanged)
public:
    using app::ScreenState::ScreenState;

    bool loading() const { return loading_; }
    QString errorMessage() const { return errorMessage_; }
    bool errorIsNetwork() const { return errorIsNetwork_; }

signals:
    void loadingChanged();
    void errorMessageChanged();
    // The messages under the fields changed.
    void fieldErrorsChanged();

protected:
    void setLoading(bool loading);
    // An empty message hides the box.
    void setErrorMessage(const QString& message);
    // Sets a field's message; true when the field passed.
    bool setFieldError(QString& field, const QString& message);
    // Stores a field's text; true when it changed (the caller then tells QML).
    static bool replaceText(QString& field, const QString& text);

private:
    bool loading_ = false;
    QString errorMessage_;
    bool errorIsNetwork_ = false;
};

} // namespace auth
