#pragma once

#include "failure/failure.h"

#include <QList>
#include <QSslError>
#include <QString>

#include <optional>

namespace core {

// Why a TLS handshake was refused, from the certificate errors found while it ran (none for
// a protocol that could not be agreed) and the reply's error text; nothing for a failure
// that names none of the causes that TlsFailure tells.
std::optional<TlsFailure::Cause> tlsRefusalCause(const QList<QSslError>& errors, const QString& description);

} // namespace core
