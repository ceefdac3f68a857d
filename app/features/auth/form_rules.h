#pragma once

#include <QString>

namespace auth {

// The field checks of the sign-in and registration forms, run when the main button is
// pressed. Each gives the message shown under the field, or an empty text when the field
// passes. Nothing is trimmed.
QString checkEmail(const QString& email);
QString checkSignInPassword(const QString& password);
QString checkName(const QString& name);
QString checkNewPassword(const QString& password);
QString checkConfirmation(const QString& confirmation, const QString& password);

} // namespace auth
