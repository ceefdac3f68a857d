#pragma once

#include "features/dashboard/device_refs.h"

#include <QList>
#include <QString>

#include <optional>
#include <string_view>

namespace dashboard {

// What a room's environment sensor last reported.
struct RoomEnvironment {
    double temperature = 0;
    double humidity = 0;
    double airQuality = 0;
    bool connected = false;
};

// The particulate readings behind the air-quality index.
struct Particulates {
    double pm25 = 0;
    double pm10 = 0;
    double pm1 = 0;
};

// A reading as a number: a number as it is, a text that reads as one, anything else 0. A text
// such as "inf" or "nan" is no reading either.
double readingOf(const nlohmann::ordered_json& sensorData, std::string_view key);

// A reading with one decimal, and one rounded to a whole number. Any finite value, however far
// out of range, is written out in full (never in exponent form) and never overflows.
QString oneDecimalText(double value);
QString wholeNumberText(double value);

// From the first of the room's Nimbrel devices; none without one, without a non-empty
// "sensor_data" object, or when its status cannot be read.
std::optional<RoomEnvironment> roomEnvironment(const DeviceRefs& nimbrelDevices);
// From the same device's "sensor_data" (an empty object when absent).
Particulates roomParticulates(const DeviceRefs& nimbrelDevices);

} // namespace dashboard
