#pragma once

#include "engine/method_channel.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <mutex>
#include <vector>

namespace host {

// A call of the secure store's channel on its way to the Secret Service.
struct StoreCall {
    QString method;
    QList<QByteArray> keys;
    QByteArray value;
    engine::MethodResult result;
};

// The calls made and not yet taken by the store's worker, in the order they were made: added
// on the UI thread, taken on the worker's, so that calls made while the worker waits for the
// Secret Service are taken together when it is done.
class CallQueue {
public:
    // Whether the worker must be told to take the queue: it is not told already.
    bool add(StoreCall call);
    // Every call queued, oldest first; none when the worker has taken them all, and the next
    // add then tells it again.
    std::vector<StoreCall> takeAll();

private:
    std::mutex mutex_;
    std::vector<StoreCall> calls_;
    bool told_ = false;
};

} // namespace host
