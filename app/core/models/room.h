#pragma once

#include "core/utils/iso8601.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace core {

// A named room of a unit. The room type chosen at creation is sent to the backend, not kept.
struct Room {
    QString id;
    QString name = QStringLiteral("Unknown Room");
    QString userId;
    std::optional<QString> unitId;
    std::optional<QString> description;
    Timestamp createdAt;
    Timestamp updatedAt;
    QStringList deviceIds;

    // Dates are read tolerantly (ISO-8601, the HTTP date form with "GMT", epoch milliseconds;
    // anything else is the time of reading); other values of the wrong JSON type raise
    // TypeFailure.
    static Room fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;
    // Shares the owner and unit texts that this room repeats from the one before it in a list.
    void shareTextsWith(const Room& previous);

    friend bool operator==(const Room&, const Room&) = default;
};

} // namespace core
