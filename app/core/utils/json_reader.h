#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string_view>

// Typed access to decoded JSON answers. Every reader takes an object and a key; an absent key
// and a null value read alike (as "none" or the caller's default), and a value of another JSON
// type raises TypeFailure naming the key. Integers and floating-point numbers are told apart:
// an integer reader refuses 5.5 (and 5.0), a number reader takes both.
namespace core::json {

using Json = nlohmann::ordered_json;

// The value under key, or nullptr when the key is absent or its value is null.
const Json* valueOf(const Json& object, std::string_view key);
// The value under key, or a null value when the key is absent.
const Json& valueOrNull(const Json& object, std::string_view key);
// The value of the first key whose value is present and not null, or nullptr.
const Json* firstValueOf(const Json& object, std::initializer_list<std::string_view> keys);

// A record must be a JSON object; anything else raises TypeFailure.
const Json& requireObject(const Json& value);

// An integer that fits 64 bits (5 is one, 5.0 is not).
bool isInteger(const Json& value);

[[noreturn]] void failType(const Json& value, std::string_view expectedType, std::string_view key);

// Typed reading of one value that is present and not null.
QString asText(const Json& value, std::string_view key);
bool asBool(const Json& value, std::string_view key);
qint64 asInteger(const Json& value, std::string_view key);
double asNumber(const Json& value, std::string_view key);
// A number truncated toward zero (clamped to the 64-bit range).
qint64 asTruncatedInteger(const Json& value, std::string_view key);

std::optional<QString> optionalText(const Json& object, std::string_view key);
QString textOr(const Json& object, std::string_view key, const QString& fallback);
QString requireText(const Json& object, std::string_view key);
// The text of the first present key (see firstValueOf); that value must be text.
std::optional<QString> firstText(const Json& object, std::initializer_list<std::string_view> keys);

// The text form (see textForm) of the first present key, whatever its type.
std::optional<QString> firstTextForm(const Json& object, std::initializer_list<std::string_view> keys);

bool boolOr(const Json& object, std::string_view key, bool fallback);
bool requireBool(const Json& object, std::string_view key);

std::optional<qint64> optionalInteger(const Json& object, std::string_view key);
qint64 integerOr(const Json& object, std::string_view key, qint64 fallback);
std::optional<double> optionalNumber(const Json& object, std::string_view key);

// A JSON object, or an empty object when absent or null.
Json objectOr(const Json& object, std::string_view key);
std::optional<Json> optionalObject(const Json& object, std::string_view key);
// objectOr that moves the value out of object instead of copying it (a null is left there).
Json takeObjectOr(Json& object, std::string_view key);

// Arrays with typed elements; absent or null gives none.
std::optional<QStringList> optionalTextList(const Json& object, std::string_view key);
std::optional<QList<qint64>> optionalIntegerList(const Json& object, std::string_view key);
std::optional<QList<Json>> optionalObjectList(const Json& object, std::string_view key);

// "_id", else "id"; "" when neither is present.
QString idOf(const Json& object);

// The value's text form: a string as it is, any other value as its JSON text ("null" for
// null).
QString textForm(const Json& value);

// The JSON text of a string value, for writers.
Json toJson(const QString& text);
// null for none.
Json toJson(const std::optional<QString>& text);

} // namespace core::json
