#pragma once

#include "core/utils/iso8601.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace core {

// A rule that switches a device when a temperature or humidity reading is above, below or
// equal to a threshold.
struct Automation {
    QString id;
    QString name = QStringLiteral("Unknown Automation");
    QString roomId;
    QString deviceId;
    QString triggerType = QStringLiteral("temperature"); // "temperature" or "humidity"
    QString condition = QStringLiteral("above");         // "above", "below" or "equals"
    std::optional<double> threshold;
    std::optional<QString> timeCondition;
    std::optional<QString> specificTime;
    QString actionType = QStringLiteral("turn_on"); // "turn_on", "turn_off", "set_temperature"
    nlohmann::ordered_json actionParams = nlohmann::ordered_json::object();
    QString status = QStringLiteral("active"); // "active", "disabled" or "paused"
    Timestamp createdAt;
    std::optional<Timestamp> lastTriggered;
    qint64 triggerCount = 0;

    // "action" "on"/"off" reads as "turn_on"/"turn_off"; a boolean "enabled" decides the
    // status over "status". Wrong JSON types raise TypeFailure, bad date texts FormatFailure.
    static Automation fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    struct Changes {
        std::optional<QString> id = std::nullopt;
        std::optional<QString> status = std::nullopt;
    };
    Automation copyWith(const Changes& changes) const;

    friend bool operator==(const Automation&, const Automation&) = default;
};

} // namespace core
