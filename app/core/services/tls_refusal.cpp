/*
 * Picks one refusal cause in a fixed order: untrusted, then expired, then other name, and finally
 * the error text.
 */
#include "core/services/tls_refusal.h"

#include <algorithm>

namespace core {

std::optional<TlsFailure::Cause> tlsRefusalCause(const QList<QSslError>& errors, const QString& description)
{
    const auto has = [&errors](auto test) { return std::any_of(errors.cbegin(), errors.cend(), test); };
    const auto isExpired = [](const QSslError& e) { return e.error() == QSslError::CertificateExpired; };
    const auto isOtherName = [](const QSslError& e) { return e.error() == QSslError::HostNameMismatch; };
    // A certificate nobody trusted vouches for nothing, whatever dates and names it holds.
    if (has([&](const QSslError& e) { return !isExpired(e) && !isOtherName(e); }))
        return TlsFailure::Cause::untrusted;
    if (has(isExpired))
        return TlsFailure::Cause::expired;
    if (has(isOtherName))
        return TlsFailure::Cause::otherName;
    const QString text = description.toLower();
    // Reached only when every certificate error was ruled out; with an empty list, "unsupported
    // protocol" gives oldProtocol.
    if (text.contains(QLatin1String("protocol")) || text.contains(QLatin1String("version")))
        return TlsFailure::Cause::oldProtocol;
    return std::nullopt;
}

} // namespace core
