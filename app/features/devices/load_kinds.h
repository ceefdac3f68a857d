#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace devices {

// One kind of load a gang can drive, as the edit page offers it.
struct DeviceInfo {
    int glyph;
    QString label;
    QString type; // the type text as given
};

// The glyph and label of a type text (trimmed, any case); the type kept as given.
DeviceInfo deviceInfoFor(const QString& type);

// Whether the gang's "endpoints" list names "fan" (any case).
bool isFanEndpoint(const nlohmann::ordered_json& gang);
// The gang's "supported_types" as texts; none for anything else.
std::optional<QStringList> supportedTypesOf(const nlohmann::ordered_json& gang);
// The picker's options: "light" offers three kinds of light.
QList<DeviceInfo> loadKindOptions(const QStringList& supportedTypes);

} // namespace devices
