#pragma once

#include "engine/method_channel.h"

#include <QCborMap>
#include <QCborValue>
#include <QCoro/QCoroTask>

namespace platform {

// Calls a method on a channel and waits for its reply. An error reply raises
// core::PlatformFailure with the reply's code and message.
QCoro::Task<QCborValue> callMethod(const engine::MethodChannel& channel, QString method, QCborValue args = {});

// Arguments of the common shapes {"key": key} and {"key": key, "value": value}. (Built outside
// the coroutines: g++ 12 rejects braced initialisers with string literals inside them.)
QCborMap keyArgs(const QString& key);
QCborMap keyValueArgs(const QString& key, const QCborValue& value);

} // namespace platform
