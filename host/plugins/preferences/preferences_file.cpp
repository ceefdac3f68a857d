#include "preferences_file.h"

#include <QCborArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace host {

namespace {

// Only the kinds of value the store knows: text, whole numbers, flags and lists of text.
std::optional<QCborValue> fromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return QCborValue(value.toString());
    case QJsonValue::Bool:
        return QCborValue(value.toBool());
    case QJsonValue::Double: {
        const QVariant number = value.toVariant();
        if (number.typeId() != QMetaType::LongLong && number.typeId() != QMetaType::Int)
            return std::nullopt;
        return QCborValue(number.toLongLong());
    }
    case QJsonValue::Array: {
        QCborArray list;
        for (const QJsonValue& item : value.toArray()) {
            if (!item.isString())
                return std::nullopt;
            list.append(item.toString());
        }
        return QCborValue(list);
    }
    default:
        return std::nullopt;
    }
}

bool isStorable(const QCborValue& value)
{
    if (value.isString() || value.isBool() || value.isInteger())
        return true;
    if (!value.isArray())
        return false;
    for (const QCborValue& item : value.toArray()) {
        if (!item.isString())
            return false;
    }
    return true;
}

} // namespace

PreferencesFile::PreferencesFile(QString path) : path_(std::move(path)) {}

std::optional<QString> PreferencesFile::load()
{
    if (loaded_)
        return std::nullopt;
    damaged_ = false;
    if (!QFileInfo::exists(path_)) {
        loaded_ = true;
        return std::nullopt;
    }
    // From here on, whatever stops the file from reading as preferences makes it damaged.
    damaged_ = true;
    QFile file(path_);
    if (QFileInfo(path_).isDir() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read %1: %2").arg(path_, file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QStringLiteral("Cannot read %1: the file is damaged (%2)").arg(path_, error.errorString());
    QCborMap values;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto value = fromJson(it.value());
        if (!value)
            return QStringLiteral("Cannot read %1: the value of \"%2\" has an unknown type").arg(path_, it.key());
        values.insert(it.key(), *value);
    }
    values_ = values;
    loaded_ = true;
    damaged_ = false;
    return std::nullopt;
}

PreferencesFile::FreshStart PreferencesFile::startFresh()
{
    // Every failure to load means a damaged file; a file that loads is left as it is.
    if (!load())
        return {};
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString keptAs = QStringLiteral("%1.damaged-%2").arg(path_, stamp);
    for (int n = 2; QFileInfo::exists(keptAs); ++n)
        keptAs = QStringLiteral("%1.damaged-%2-%3").arg(path_, stamp).arg(n);
    if (!QDir().rename(path_, keptAs))
        return {{}, QStringLiteral("Cannot move %1 aside to %2").arg(path_, keptAs)};
    damaged_ = false;
    loaded_ = true;
    values_ = QCborMap();
    return {keptAs, save(QCborMap())};
}

std::optional<QString> PreferencesFile::set(const QString& key, const QCborValue& value)
{
    if (!isStorable(value))
        return QStringLiteral("The value of \"%1\" has a type the preferences cannot store").arg(key);
    if (auto failure = load())
        return failure;
    QCborMap changed = values_;
    changed.insert(key, value);
    return save(changed);
}

std::optional<QString> PreferencesFile::remove(const QString& key)
{
    if (auto failure = load())
        return failure;
    if (!values_.contains(key))
        return std::nullopt;
    QCborMap changed = values_;
    changed.remove(key);
    return save(changed);
}

std::optional<QString> PreferencesFile::save(const QCborMap& values)
{
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return QStringLiteral("Cannot create the folder of %1").arg(path_);
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot write %1: %2").arg(path_, file.errorString());
    file.write(QJsonDocument(values.toJsonObject()).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(path_, file.errorString());
    values_ = values;
    return std::nullopt;
}

} // namespace host
