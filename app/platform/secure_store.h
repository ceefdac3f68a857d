#pragma once

#include "engine/method_channel.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The operating system's secret store: one string under a key.
class SecureStore {
public:
    SecureStore();
    explicit SecureStore(engine::BinaryMessenger& messenger);

    QCoro::Task<std::optional<QString>> read(QString key) const;
    // The values of several keys in one call, in the keys' order: one trip to the store.
    QCoro::Task<QList<std::optional<QString>>> readEach(QStringList keys) const;
    QCoro::Task<> write(QString key, QString value) const;
    QCoro::Task<> remove(QString key) const;

private:
    engine::MethodChannel channel_;
};

} // namespace platform
