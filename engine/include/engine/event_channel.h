#pragma once

#include "engine/binary_messenger.h"
#include "engine/method_codec.h"

#include <functional>
#include <memory>
#include <optional>

namespace engine {

// The host's way to push events to the App side of an event channel.
class EventSink {
public:
    EventSink(BinaryMessenger& messenger, QString channel);
    void success(const QCborValue& event) const;
    void error(const QString& code, const QString& message) const;
    void endOfStream() const;

private:
    BinaryMessenger* messenger_;
    QString channel_;
};

struct StreamHandler {
    // Returns a failure to refuse the subscription.
    std::function<std::optional<MethodResponse>(const QCborValue& args, EventSink sink)> onListen;
    std::function<void(const QCborValue& args)> onCancel;
};

using StreamEventCallback = std::function<void(const StreamEvent& event)>;

// One channel name, used from both ends: the host sets a stream handler, App listens.
// App calls "listen" and "cancel" as method calls on the channel; events come back on the
// same name towards App.
class EventChannel {
public:
    EventChannel(BinaryMessenger& messenger, QString name);

    void setStreamHandler(StreamHandler handler) const;

    // App side. A refused subscription arrives as an Error event.
    void listen(const QCborValue& args, StreamEventCallback onEvent) const;
    void cancel(const QCborValue& args = {}) const;

private:
    BinaryMessenger& messenger_;
    QString name_;
};

} // namespace engine
