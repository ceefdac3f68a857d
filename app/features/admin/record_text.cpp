#include "features/admin/record_text.h"

#include "core/utils/json_reader.h"

namespace admin {

std::optional<QString> memberText(const Json& record, std::string_view key)
{
    const Json* value = core::json::valueOf(record, key);
    if (!value)
        return std::nullopt;
    return core::json::textForm(*value);
}

std::optional<QString> memberText(const Json& record, std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys) {
        if (std::optional<QString> text = memberText(record, key))
            return text;
    }
    return std::nullopt;
}

QString emailLocalPart(const QString& email) { return email.section(QLatin1Char('@'), 0, 0); }

QString recordIdOf(const Json& record) { return memberText(record, {"_id", "id"}).value_or(QString()); }

} // namespace admin
