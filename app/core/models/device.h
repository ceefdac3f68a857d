#pragma once

#include "core/models/device_status.h"
#include "core/models/geo_position.h"

#include "core/utils/iso8601.h"
#include "core/utils/json_text.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace core {

// One device as the backend describes it. The reader is tolerant: missing values take fixed
// defaults, and a few keys are accepted in several forms because endpoints differ.
struct Device {
    using Json = nlohmann::ordered_json;

    QString id;
    QString name = QStringLiteral("Unknown Device");
    QString model = QStringLiteral("Unknown Model");
    QString serialNumber;
    QString type = QStringLiteral("quilvo"); // the line's wire string
    DeviceStatus deviceStatus = DeviceStatus::IDLE;
    // The JSON objects are kept as their compact text, a fraction of a tree's memory; the
    // status object's gangs, which the screens read most, are parsed into gangs as well.
    JsonText status; // per-gang, fan and sensor readings
    qint64 batteryLevel = 0;
    GeoPosition position;
    JsonText sensorData;
    Timestamp lastUpdated;
    bool isConnected = false;
    QString userId;
    QString registrationStatus; // lower case
    std::optional<QString> roomId;
    std::optional<QString> roomName;
    bool work = false;
    bool walking = false;
    bool charging = false;
    JsonText ledState;
    JsonText oledState;
    QString cycleState;
    JsonText goalState;
    std::optional<QList<Json>> gangs; // the status object's "gangs", none when it has none
    bool isFavorite = false;          // set locally from the favourites, never read or written

    // Raises TypeFailure for a value of the wrong JSON type, FormatFailure for a
    // "last_updated" text that is no date.
    static Device fromJson(const Json& json);
    // The same, taking the nested objects over from json instead of copying them.
    static Device fromJson(Json&& json);
    Json toJson() const;

    struct Changes {
        std::optional<QString> name = std::nullopt;
        std::optional<bool> isFavorite = std::nullopt;
    };
    Device copyWith(const Changes& changes) const;

    friend bool operator==(const Device&, const Device&) = default;
};

} // namespace core
