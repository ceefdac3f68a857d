#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace admin {

using Json = nlohmann::ordered_json;

// The admin lists come from several backends with loose records: a member is "present" when
// it is not null, and any present value is read as text (a number id as its digits).
std::optional<QString> memberText(const Json& record, std::string_view key);
// The text of the first present member of the keys.
std::optional<QString> memberText(const Json& record, std::initializer_list<std::string_view> keys);

// The part of an e-mail address before its first "@" (the whole text when it has none).
QString emailLocalPart(const QString& email);

} // namespace admin
