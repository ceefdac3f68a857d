#pragma once

#include "core/utils/iso8601.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace core {

// A home, workplace or rental property of the owner.
struct Unit {
    QString id;
    QString userId;
    QString name = QStringLiteral("Unknown Unit");
    QString type = QStringLiteral("other"); // for example "home" or "airbnb"
    std::optional<QString> address;
    std::optional<QString> description;
    bool isDefault = false;
    Timestamp createdAt;
    Timestamp updatedAt;
    qint64 roomCount = 0;
    qint64 deviceCount = 0;

    // Dates are read tolerantly (an unreadable date is the time of reading); other values of
    // the wrong JSON type raise TypeFailure.
    static Unit fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;
    Unit copyWith(bool isDefault) const;
    // Shares the owner and type texts that this unit repeats from the one before it in a list.
    void shareTextsWith(const Unit& previous);

    friend bool operator==(const Unit&, const Unit&) = default;
};

} // namespace core
