#pragma once

#include "core/utils/iso8601.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

namespace core {

// A scheduled single or on-then-off device action. The backend's dates carry no zone and mean
// UTC; the record holds them as UTC times.
struct Reminder {
    QString id;
    QString deviceId;
    std::optional<QList<qint64>> gangIndex;
    QString action = QStringLiteral("on"); // "on" or "off"
    Timestamp scheduledTime;
    QString name;
    QString status = QStringLiteral("scheduled");
    Timestamp createdAt;
    std::optional<Timestamp> updatedAt;
    std::optional<Timestamp> executedAt;
    std::optional<QString> message;
    bool isMultiAction = false;
    std::optional<std::chrono::seconds> delayDuration;

    // A date text that already has a zone designator, or is no date, raises FormatFailure;
    // values of the wrong JSON type TypeFailure.
    static Reminder fromJson(const nlohmann::ordered_json& json);
    // The body of a new reminder: "device_id", "gang_index" ([] when none), "action",
    // "scheduled_time", "name", "status", "is_multi_action" and, with a delay only,
    // "delay_duration_minutes" in whole minutes.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const Reminder&, const Reminder&) = default;
};

} // namespace core
