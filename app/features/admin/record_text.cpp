/*
 * Thin wrappers over the JSON reader's first-text-form lookup; the single-key overload passes a
 * one-key list.
 */
#include "features/admin/record_text.h"

#include "core/utils/json_reader.h"

namespace admin {

std::optional<QString> memberText(const Json& record, std::string_view key)
{
    return core::json::firstTextForm(record, {key});
}

std::optional<QString> memberText(const Json& record, std::initializer_list<std::string_view> keys)
{
    return core::json::firstTextForm(record, keys);
}

// section("@", 0, 0) gives the text before the first "@": "a@b@c" gives "a".
QString emailLocalPart(const QString& email) { return email.section(QLatin1Char('@'), 0, 0); }

} // namespace admin
