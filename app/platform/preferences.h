#pragma once

#include "engine/method_channel.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace platform {

// The persistent key-value store. A store whose file is damaged raises a platform failure that
// isSettingsFileDamaged() recognises, for every operation until startFresh(); so does reading a
// value stored under another type than the one asked for (a file of the wrong shape). A value
// that the store cannot keep raises another platform failure, and the file stays as it was.
class Preferences {
public:
    Preferences();
    explicit Preferences(engine::BinaryMessenger& messenger);

    QCoro::Task<std::optional<QString>> getString(QString key) const;
    QCoro::Task<std::optional<QStringList>> getStringList(QString key) const;
    QCoro::Task<std::optional<qint64>> getInt(QString key) const;
    QCoro::Task<std::optional<bool>> getBool(QString key) const;

    QCoro::Task<> setString(QString key, QString value) const;
    QCoro::Task<> setStringList(QString key, QStringList value) const;
    QCoro::Task<> setInt(QString key, qint64 value) const;
    QCoro::Task<> setBool(QString key, bool value) const;
    QCoro::Task<> remove(QString key) const;
    // One text added to (when absent) or removed from (its first occurrence) the list stored
    // under `key`, against the list as the store holds it now: what another copy of the
    // program put in the list meanwhile stays.
    QCoro::Task<> addToStringList(QString key, QString item) const;
    QCoro::Task<> removeFromStringList(QString key, QString item) const;
    // Moves a damaged file aside (kept, never deleted) and starts with fresh settings; the
    // result is where the damaged file was kept, empty when it was not damaged.
    QCoro::Task<QString> startFresh() const;

private:
    engine::MethodChannel channel_;
};

// Whether the failure says that the settings file is damaged.
bool isSettingsFileDamaged(const std::exception_ptr& failure);

} // namespace platform
