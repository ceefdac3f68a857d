/*
 * Reads dates out of JSON members, strictly as ISO-8601 text or tolerantly as text, epoch
 * milliseconds or the current time.
 */
#include "core/utils/json_dates.h"

#include "core/utils/iso8601.h"

namespace core::json {

Timestamp asIsoDate(const Json& value, std::string_view key)
{
    if (!value.is_string())
        failType(value, "String", key);
    // The string is viewed in place for the parse.
    return parseIso8601(std::string_view(value.get_ref<const Json::string_t&>()));
}

std::optional<Timestamp> optionalIsoDate(const Json& object, std::string_view key)
{
    // When valueOf finds the member it must be a date; otherwise none.
    if (const Json* value = valueOf(object, key))
        return asIsoDate(*value, key);
    return std::nullopt;
}

Timestamp requireIsoDate(const Json& object, std::string_view key) { return asIsoDate(valueOrNull(object, key), key); }

std::optional<QDateTime> localTimeFromEpochMs(qint64 milliseconds)
{
    // 8,640,000,000,000,000 ms is 100,000,000 days of 86,400,000 ms.
    constexpr qint64 limit = 8'640'000'000'000'000LL;
    if (milliseconds < -limit || milliseconds > limit)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime);
}

Timestamp orLocalNow(std::optional<Timestamp> time)
{
    return time ? std::move(*time) : Timestamp(QDateTime::currentDateTime());
}

Timestamp orUtcNow(std::optional<Timestamp> time)
{
    return time ? std::move(*time) : Timestamp(QDateTime::currentDateTimeUtc());
}

Timestamp tolerantDate(const Json& object, std::string_view key,
                       std::optional<Timestamp> (*readText)(std::string_view text))
{
    const auto it = object.find(key);
    std::optional<Timestamp> time;
    // An integer outside that kept range also leaves time empty and so gives the current local
    // time.
    if (it != object.end() && it->is_string())
        time = readText(it->get_ref<const Json::string_t&>());
    else if (it != object.end() && isInteger(*it))
        time = localTimeFromEpochMs(it->get<qint64>());
    return orLocalNow(std::move(time));
}

} // namespace core::json
