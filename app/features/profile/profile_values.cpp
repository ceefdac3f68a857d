/*
 * Converts between the JSON forms the profile code meets (nlohmann values, QVariant maps,
 * QJsonObject) and reads single profile values as text or flags.
 */
#include "features/profile/profile_values.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace profile {

QJsonObject toJsonObject(const nlohmann::ordered_json& object)
{
    // Round-trips through text; any input that is not a JSON object, such as an array, comes back
    // as an empty object.
    return QJsonDocument::fromJson(QByteArray::fromStdString(object.dump())).object();
}

std::optional<QJsonObject> profileFromVariant(const QVariant& value)
{
    // Missing or null means no profile, matching the invalid variant the profile tab passes to the
    // edit page when it has none.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<QJsonObject>())
        return value.toJsonObject();
    if (!value.canConvert<QVariantMap>())
        return std::nullopt;
    return QJsonObject::fromVariantMap(value.toMap());
}

std::optional<QString> valueText(const std::optional<QJsonObject>& object, const QString& key)
{
    if (!object)
        return std::nullopt;
    const QJsonValue value = object->value(key);
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // Numbers go through QVariant, so a whole number such as 42 reads as "42" without a
        // fraction.
        return value.toVariant().toString();
    case QJsonValue::Array:
        // Arrays and objects come back as compact JSON text rather than nothing.
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

bool isPlatformConnected(const std::optional<QJsonObject>& profile, const QString& key)
{
    if (!profile)
        return false;
    const QJsonValue platforms = profile->value(QStringLiteral("smart_home_platforms"));
    if (!platforms.isObject())
        return false;
    const QJsonValue platform = platforms.toObject().value(key);
    if (!platform.isObject())
        return false;
    const QJsonValue connected = platform.toObject().value(QStringLiteral("connected"));
    // Only a real boolean true counts; a string "true", a missing key or a non-object entry reads
    // as not connected.
    return connected.isBool() && connected.toBool();
}

} // namespace profile
