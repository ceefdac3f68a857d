#pragma once

#include "engine/method_channel.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace host {

// A call of the secure store's channel on its way to the Secret Service.
struct StoreCall {
    QString method;
    QList<QByteArray> keys;
    QByteArray value;
    engine::MethodResult result;
};

// The calls made and not yet taken by the store's worker, in the order they were made; used on
// the worker's thread only. The calls made while the worker waits for the Secret Service wait
// on its loop meanwhile; each is added before the worker's turn to take them comes, so that
// they are taken together when it is done.
class CallQueue {
public:
    // Whether the worker must be told to take the queue: it is not told already.
    bool add(StoreCall call);
    // Every call queued, oldest first; the next add tells the worker again.
    std::vector<StoreCall> takeAll();

private:
    std::vector<StoreCall> calls_;
    bool told_ = false;
};

} // namespace host
