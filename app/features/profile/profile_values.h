#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <optional>

namespace profile {

// A JSON object as the backend returns it, for the screens.
QJsonObject toJsonObject(const nlohmann::ordered_json& object);
// A profile handed to a page through QML (a map, or nothing).
std::optional<QJsonObject> profileFromVariant(const QVariant& value);

// The text of a value of a backend object (a profile, a legal text): text as it is, numbers
// and flags as written; nothing for an absent or null value.
std::optional<QString> valueText(const std::optional<QJsonObject>& object, const QString& key);

// True only when the profile's "smart_home_platforms" holds an object under `key` whose
// "connected" is true.
bool isPlatformConnected(const std::optional<QJsonObject>& profile, const QString& key);

} // namespace profile
