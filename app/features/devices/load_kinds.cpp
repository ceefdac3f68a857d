/*
 * Turns a gang's supported type texts into the load kinds an edit page offers. deviceInfoFor maps
 * a trimmed, lowercased type to a glyph and label. loadKindOptions expands the light type into
 * three options. The two JSON readers pull a gang's "endpoints" and "supported_types" lists.
 */
#include "features/devices/load_kinds.h"

#include "core/utils/json_reader.h"

#include <algorithm>

namespace devices {

DeviceInfo deviceInfoFor(const QString& type)
{
    // Trimming and lowercasing apply only to matching; the returned type keeps the caller's text,
    // spaces and case included.
    const QString kind = type.trimmed().toLower();
    if (kind == QLatin1String("light"))
        return {0xF02A, QStringLiteral("Light"), type};
    if (kind == QLatin1String("lamp"))
        return {0xE21E, QStringLiteral("Floor Lamp"), type};
    if (kind == QLatin1String("light bulb") || kind == QLatin1String("lightbulb"))
        return {0xE90F, QStringLiteral("Lightbulb"), type};
    if (kind == QLatin1String("aircon"))
        return {0xEB3B, QStringLiteral("Air Conditioner"), type};
    if (kind == QLatin1String("tv"))
        return {0xE63B, QStringLiteral("Television"), type};
    if (kind == QLatin1String("fridge"))
        return {0xEB47, QStringLiteral("Refrigerator"), type};
    if (kind == QLatin1String("socket"))
        return {0xE844, QStringLiteral("Smart Outlet"), type};
    if (kind == QLatin1String("fan"))
        return {0xF168, QStringLiteral("Fan"), type};
    // An unknown type falls back to the lightbulb glyph with the label "Light", not to a generic
    // entry.
    return {0xE90F, QStringLiteral("Light"), type};
}

bool isFanEndpoint(const nlohmann::ordered_json& gang)
{
    const auto endpoints = gang.is_object() ? gang.find("endpoints") : gang.end();
    if (endpoints == gang.end() || !endpoints->is_array())
        return false;
    // A missing key or a non-array value gives false. Entries of any JSON kind are compared by
    // their text form.
    return std::any_of(endpoints->begin(), endpoints->end(), [](const nlohmann::ordered_json& entry) {
        return core::json::textForm(entry).toLower() == QLatin1String("fan");
    });
}

std::optional<QStringList> supportedTypesOf(const nlohmann::ordered_json& gang)
{
    const auto types = gang.is_object() ? gang.find("supported_types") : gang.end();
    if (types == gang.end() || !types->is_array())
        return std::nullopt;
    QStringList texts;
    for (const auto& type : *types) {
        // One non-string entry discards the whole list rather than being skipped; an empty array
        // gives an empty list, not none.
        if (!type.is_string())
            return std::nullopt;
        texts.append(QString::fromStdString(type.get<std::string>()));
    }
    return texts;
}

QList<DeviceInfo> loadKindOptions(const QStringList& supportedTypes)
{
    QList<DeviceInfo> options;
    for (const QString& type : supportedTypes) {
        if (type.trimmed().toLower() == QLatin1String("light")) {
            // The three light options carry fixed lowercase types rather than the given text, in
            // the order lamp, lightbulb, light.
            options.append({0xE21E, QStringLiteral("Floor Lamp"), QStringLiteral("lamp")});
            options.append({0xE90F, QStringLiteral("Lightbulb"), QStringLiteral("lightbulb")});
            options.append({0xF02A, QStringLiteral("Light"), QStringLiteral("light")});
        } else {
            // Duplicate types in the input give duplicate options.
            options.append(deviceInfoFor(type));
        }
    }
    return options;
}

} // namespace devices
