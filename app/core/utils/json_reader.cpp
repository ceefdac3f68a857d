/*
 * Reads typed values out of decoded JSON answers. Each keyed reader finds its value through
 * valueOf, so an absent key and a null read alike, then checks the JSON type with one of the as*
 * functions. A wrong type goes to failType, which raises TypeFailure naming the type found, the
 * type expected and the key. Integers are what isInteger accepts, so an unsigned value above the
 * signed 64-bit maximum can only be read as a floating-point number. All list readers share one
 * template that checks for an array and reads each element under the list's key.
 */
#include "core/utils/json_reader.h"

#include "failure/failure.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace core::json {
namespace {

// Type names for TypeFailure texts. An unsigned value too large for qint64 is named "double", the
// same way isInteger judges it.
const char* typeName(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return "Null";
    case Json::value_t::object:
        return "Map";
    case Json::value_t::array:
        return "List";
    case Json::value_t::string:
        return "String";
    case Json::value_t::boolean:
        return "bool";
    case Json::value_t::number_integer:
        return "int";
    case Json::value_t::number_unsigned:
        return isInteger(value) ? "int" : "double";
    case Json::value_t::number_float:
        return "double";
    case Json::value_t::binary:
        return "binary";
    case Json::value_t::discarded:
        break;
    }
    return "discarded";
}

} // namespace

// nlohmann keeps integers above the signed range as unsigned; they do not fit our integers,
// so they count as floating point, as they would for any reader of 64-bit integers.
bool isInteger(const Json& value)
{
    // For example, 9223372036854775808 is held as unsigned and gives false, so asInteger refuses
    // it while asNumber accepts it.
    if (value.is_number_unsigned())
        return value.get_ref<const Json::number_unsigned_t&>() <=
               static_cast<Json::number_unsigned_t>(std::numeric_limits<qint64>::max());
    return value.is_number_integer();
}

// nlohmann's find gives end() on a value that is not an object, so a non-object reads as having no
// keys.
const Json* valueOf(const Json& object, std::string_view key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

// The static null lets an absent key still return a reference that lives past the call. A present
// null comes back as itself, so the require* readers report "Null" in both cases.
const Json& valueOrNull(const Json& object, std::string_view key)
{
    static const Json null;
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

// Keys are tried in the order given, and a null counts as absent: {"_id": null, "id": "x"} gives
// the value "x".
const Json* firstValueOf(const Json& object, std::initializer_list<std::string_view> keys)
{
    for (const auto key : keys) {
        if (const Json* value = valueOf(object, key))
            return value;
    }
    return nullptr;
}

const Json& requireObject(const Json& value)
{
    // The failure names "record" in place of a key.
    if (!value.is_object())
        failType(value, "Map<String, dynamic>", "record");
    return value;
}

void failType(const Json& value, std::string_view expectedType, std::string_view key)
{
    // For example, 5 read as text under "name" gives "type 'int' is not a subtype of type 'String'
    // of 'name'".
    throw TypeFailure("type '" + std::string(typeName(value)) + "' is not a subtype of type '" +
                      std::string(expectedType) + "' of '" + std::string(key) + "'");
}

QString asText(const Json& value, std::string_view key)
{
    if (!value.is_string())
        failType(value, "String", key);
    const auto& text = value.get_ref<const Json::string_t&>();
    // The UTF-8 bytes are converted with their explicit size, so an embedded NUL does not cut the
    // text short.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool asBool(const Json& value, std::string_view key)
{
    if (!value.is_boolean())
        failType(value, "bool", key);
    return value.get<bool>();
}

qint64 asInteger(const Json& value, std::string_view key)
{
    // 5.0 is stored as number_float and fails here, even though its value is whole.
    if (!isInteger(value))
        failType(value, "int", key);
    return value.get<qint64>();
}

double asNumber(const Json& value, std::string_view key)
{
    if (!value.is_number())
        failType(value, "num", key);
    return value.get<double>();
}

qint64 asTruncatedInteger(const Json& value, std::string_view key)
{
    // A true integer is returned directly, without going through double, so values beyond 2^53
    // stay exact.
    if (isInteger(value))
        return value.get<qint64>();
    const double number = std::trunc(asNumber(value, key));
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    // Converting a double at or above 2^63 to qint64 is undefined, so those values clamp: 1e19
    // gives the maximum. -2^63 itself passes both tests and converts exactly. Truncation runs
    // toward zero: -5.9 gives -5.
    if (number >= limit)
        return std::numeric_limits<qint64>::max();
    if (number < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(number);
}

std::optional<QString> optionalText(const Json& object, std::string_view key)
{
    // A value that is present but of another type raises; it does not read as none.
    if (const Json* value = valueOf(object, key))
        return asText(*value, key);
    return std::nullopt;
}

QString textOr(const Json& object, std::string_view key, const QString& fallback)
{
    return optionalText(object, key).value_or(fallback);
}

// An absent key reaches asText as the static null and raises TypeFailure naming type "Null".
QString requireText(const Json& object, std::string_view key) { return asText(valueOrNull(object, key), key); }

std::optional<QString> firstText(const Json& object, std::initializer_list<std::string_view> keys)
{
    for (const auto key : keys) {
        if (const Json* value = valueOf(object, key))
            return asText(*value, key);
    }
    return std::nullopt;
}

bool boolOr(const Json& object, std::string_view key, bool fallback)
{
    if (const Json* value = valueOf(object, key))
        return asBool(*value, key);
    return fallback;
}

bool requireBool(const Json& object, std::string_view key) { return asBool(valueOrNull(object, key), key); }

std::optional<qint64> optionalInteger(const Json& object, std::string_view key)
{
    if (const Json* value = valueOf(object, key))
        return asInteger(*value, key);
    return std::nullopt;
}

qint64 integerOr(const Json& object, std::string_view key, qint64 fallback)
{
    return optionalInteger(object, key).value_or(fallback);
}

std::optional<double> optionalNumber(const Json& object, std::string_view key)
{
    if (const Json* value = valueOf(object, key))
        return asNumber(*value, key);
    return std::nullopt;
}

// optionalObject raises for a non-object value. Otherwise the object is copied out.
Json objectOr(const Json& object, std::string_view key) { return optionalObject(object, key).value_or(Json::object()); }

namespace {

// The object under key, or nullptr when absent or null; any other type is a TypeFailure.
const Json* objectValueOf(const Json& object, std::string_view key)
{
    const Json* value = valueOf(object, key);
    if (value && !value->is_object())
        failType(*value, "Map<String, dynamic>", key);
    return value;
}

} // namespace

Json takeObjectOr(Json& object, std::string_view key)
{
    // The type is checked before anything moves, so a non-object raises and object is left
    // unchanged.
    const Json* value = objectValueOf(object, key);
    if (!value)
        return Json::object();
    // value lies inside object, which is the caller's to change.
    return std::move(*const_cast<Json*>(value));
}

std::optional<Json> optionalObject(const Json& object, std::string_view key)
{
    if (const Json* value = objectValueOf(object, key))
        return *value;
    return std::nullopt;
}

namespace {

// Absent or null gives none, and an empty array gives an empty list. A failing element reports the
// list's key, not its index.
template <typename Element, typename ReadElement>
std::optional<QList<Element>> readList(const Json& object, std::string_view key, ReadElement readElement)
{
    const Json* value = valueOf(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_array())
        failType(*value, "List<dynamic>", key);
    QList<Element> list;
    list.reserve(static_cast<qsizetype>(value->size()));
    for (const Json& element : *value)
        list.append(readElement(element));
    return list;
}

} // namespace

std::optional<QStringList> optionalTextList(const Json& object, std::string_view key)
{
    return readList<QString>(object, key, [key](const Json& element) { return asText(element, key); });
}

std::optional<QList<qint64>> optionalIntegerList(const Json& object, std::string_view key)
{
    return readList<qint64>(object, key, [key](const Json& element) { return asInteger(element, key); });
}

std::optional<QList<Json>> optionalObjectList(const Json& object, std::string_view key)
{
    // Each element is checked to be an object and then copied.
    return readList<Json>(object, key, [key](const Json& element) {
        if (!element.is_object())
            failType(element, "Map<String, dynamic>", key);
        return element;
    });
}

std::optional<QString> firstTextForm(const Json& object, std::initializer_list<std::string_view> keys)
{
    // firstValueOf skips nulls, so this result is never the text "null".
    const Json* value = firstValueOf(object, keys);
    return value ? std::optional<QString>(textForm(*value)) : std::nullopt;
}

// "_id" wins whenever it is present, so an "_id" that is not text raises even when "id" holds
// text.
QString idOf(const Json& object) { return firstText(object, {"_id", "id"}).value_or(QString()); }

QString textForm(const Json& value)
{
    // The type is already known to be string here, so the empty key never reaches a failure text.
    if (value.is_string())
        return asText(value, "");
    // Compact JSON text: 5 gives "5", true gives "true", and an object gives its members in stored
    // order.
    return QString::fromStdString(value.dump());
}

// toStdString converts to UTF-8, and the Json is built as a string value.
Json toJson(const QString& text) { return text.toStdString(); }

Json toJson(const std::optional<QString>& text) { return text ? toJson(*text) : Json(); }

} // namespace core::json
