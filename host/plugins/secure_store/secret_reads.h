#pragma once

#include "lib_secret.h"

#include <QByteArray>
#include <QCborArray>
#include <QList>

#include <optional>

namespace host {

// The values read, one per key in the keys' order (text, or null where a key has none), or
// why the Secret Service could not be read.
struct SecretReads {
    QCborArray values;
    std::optional<QString> failure;
};

// Reads several keys in one round trip to the Secret Service, however many keys: their
// searches at once, and beside them a fetch of the secrets at the items the keys were last
// found at, used where the searches find those items again. Any other find costs a second
// round trip, one fetch of every secret found. Each round trip waits its turn on a busy
// machine, and a request needs its token and the server that issued it.
SecretReads readSecrets(const LibSecret& secret, const QList<QByteArray>& keys);

} // namespace host
