#pragma once

#include "engine/method_channel.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The persistent key-value store. A value stored under another type than the one asked for
// raises core::TypeFailure.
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

private:
    engine::MethodChannel channel_;
};

} // namespace platform
