#pragma once

#include "core/utils/iso8601.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace core {

// One remembered Wi-Fi network, as WiFiCredentialsManager stores it (encrypted).
struct WiFiCredentials {
    QString ssid;
    QString password;
    std::optional<QString> nickname;
    Timestamp savedAt;
    bool is24GHz = false;

    // Keys "ssid", "password", "nickname", "savedAt", "is24GHz", camel case.
    // A missing or mistyped required value raises TypeFailure; a bad date FormatFailure.
    static WiFiCredentials fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const WiFiCredentials&, const WiFiCredentials&) = default;
};

} // namespace core
