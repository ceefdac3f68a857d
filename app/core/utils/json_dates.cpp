#include "core/utils/json_dates.h"

#include "core/utils/iso8601.h"

namespace core::json {

QDateTime asIsoDate(const Json& value, std::string_view key)
{
    if (!value.is_string())
        failType(value, "String", key);
    return parseIso8601(std::string_view(value.get_ref<const Json::string_t&>()));
}

std::optional<QDateTime> optionalIsoDate(const Json& object, std::string_view key)
{
    if (const Json* value = valueOf(object, key))
        return asIsoDate(*value, key);
    return std::nullopt;
}

QDateTime requireIsoDate(const Json& object, std::string_view key)
{
    return asIsoDate(valueOrNull(object, key), key);
}

std::optional<QDateTime> localTimeFromEpochMs(qint64 milliseconds)
{
    constexpr qint64 limit = 8'640'000'000'000'000LL;
    if (milliseconds < -limit || milliseconds > limit)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime);
}

QDateTime orLocalNow(std::optional<QDateTime> time)
{
    return time ? std::move(*time) : QDateTime::currentDateTime();
}

QDateTime orUtcNow(std::optional<QDateTime> time)
{
    return time ? std::move(*time) : QDateTime::currentDateTimeUtc();
}

QDateTime tolerantDate(const Json& object, std::string_view key,
                       std::optional<QDateTime> (*readText)(std::string_view text))
{
    const auto it = object.find(key);
    std::optional<QDateTime> time;
    if (it != object.end() && it->is_string())
        time = readText(it->get_ref<const Json::string_t&>());
    else if (it != object.end() && isInteger(*it))
        time = localTimeFromEpochMs(it->get<qint64>());
    return orLocalNow(std::move(time));
}

} // namespace core::json
