/*
 * Reads a user role from a JSON value that may be an integer, a role name in any case, or decimal
 * text. readUserRole falls back to the owner role, while readSignInRole returns none so the caller
 * can tell an unreadable role apart.
 */
#include "core/models/role.h"

#include "core/utils/integer_text.h"
#include "core/utils/json_reader.h"

namespace core {
namespace {

std::optional<qint64> roleFromText(const QString& text)
{
    const QString lower = text.toLower();
    if (lower == QLatin1String("admin"))
        return kRoleAdmin;
    if (lower == QLatin1String("owner"))
        return kRoleOwner;
    if (lower == QLatin1String("electrician"))
        return kRoleElectrician;
    // Any text that is not a known name is tried as a decimal integer, so "3" gives 3 but "guest"
    // gives none.
    return parseDecimalInteger(lower);
}

} // namespace

qint64 readUserRole(const nlohmann::ordered_json* role)
{
    if (role && json::isInteger(*role))
        return role->get<qint64>();
    if (role && role->is_string())
        return roleFromText(json::textForm(*role)).value_or(kRoleOwner);
    return kRoleOwner;
}

std::optional<qint64> readSignInRole(const nlohmann::ordered_json* role)
{
    if (role && json::isInteger(*role))
        return role->get<qint64>();
    // A missing role is read as the text "null", which matches no name and no number, so it gives
    // none.
    return roleFromText(role ? json::textForm(*role) : QStringLiteral("null"));
}

} // namespace core
