/*
 * Reads a room's temperature, humidity, air quality, particulates and connection flag from the
 * "sensor_data" object in the status of the room's first Nimbrel device. It also writes readings
 * as text. A missing or unreadable reading becomes 0, while an absent or empty sensor object gives
 * no environment at all.
 */
#include "features/dashboard/environment_readings.h"

#include "core/utils/json_reader.h"

#include <QString>

#include <cmath>

namespace dashboard {

namespace {

using Json = nlohmann::ordered_json;

// The first sensor's status; null without a sensor.
Json firstSensorStatus(const DeviceRefs& nimbrelDevices)
{
    // Only the first device counts; any further Nimbrel devices in the room are never read.
    return nimbrelDevices.isEmpty() ? Json() : nimbrelDevices.first()->status.json();
}

// The status's "sensor_data" when it is an object; none otherwise.
std::optional<Json> sensorDataOf(const Json& status)
{
    if (!status.is_object())
        return std::nullopt;
    const auto found = status.find("sensor_data");
    if (found == status.end() || !found->is_object())
        return std::nullopt;
    return *found;
}

} // namespace

double readingOf(const Json& sensorData, std::string_view key)
{
    const auto found = sensorData.find(key);
    if (found == sensorData.end())
        return 0;
    if (found->is_number())
        return found->get<double>();
    if (found->is_string()) {
        bool parsed = false;
        // Surrounding spaces are trimmed, so " 21.5 " reads as 21.5, and a text that does not
        // parse, such as "warm", gives 0.
        const double value = QString::fromStdString(found->get<std::string>()).trimmed().toDouble(&parsed);
        return parsed && std::isfinite(value) ? value : 0;
    }
    return 0;
}

// For example, 21.46 becomes "21.5"; the 'f' format never switches to exponent form.
QString oneDecimalText(double value) { return QString::number(value, 'f', 1); }

QString wholeNumberText(double value)
{
    // Halves away from zero; "+ 0.0" turns the -0 that rounding -0.4 gives into 0.
    return QString::number(std::round(value) + 0.0, 'f', 0);
}

std::optional<RoomEnvironment> roomEnvironment(const DeviceRefs& nimbrelDevices)
{
    const Json status = firstSensorStatus(nimbrelDevices);
    const std::optional<Json> sensorData = sensorDataOf(status);
    // An empty object yields no environment rather than a record of zeros.
    if (!sensorData || sensorData->empty())
        return std::nullopt;
    // Any exception thrown while reading drops the whole environment, so a room never shows only
    // part of it.
    try {
        RoomEnvironment environment;
        environment.temperature = readingOf(*sensorData, "temperature");
        environment.humidity = readingOf(*sensorData, "humidity");
        environment.airQuality = readingOf(*sensorData, "air_quality");
        environment.connected = core::json::boolOr(status, "is_connected", false);
        return environment;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Particulates roomParticulates(const DeviceRefs& nimbrelDevices)
{
    // With no sensor object the empty fallback makes all three particulate readings 0.
    const Json sensorData = sensorDataOf(firstSensorStatus(nimbrelDevices)).value_or(Json::object());
    return {readingOf(sensorData, "pm2_5"), readingOf(sensorData, "pm10"), readingOf(sensorData, "pm1")};
}

} // namespace dashboard
