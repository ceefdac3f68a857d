/*
 * Carries a stream of events over one channel name. The host's stream handler is a method-call
 * handler that answers "listen" and "cancel". Its EventSink then sends encoded StreamEvents back
 * on the same name. The App side puts a message handler for those events on its own end before it
 * calls "listen". Events are sent without asking for a reply.
 */
#include "engine/event_channel.h"

#include "engine/method_channel.h"

namespace engine {

EventSink::EventSink(BinaryMessenger& messenger, QString channel) : messenger_(&messenger), channel_(std::move(channel))
{
}

void EventSink::success(const QCborValue& event) const
{
    messenger_->send(channel_, encodeStreamEvent({StreamEvent::Kind::Data, event, {}, {}}));
}

void EventSink::error(const QString& code, const QString& message) const
{
    messenger_->send(channel_, encodeStreamEvent({StreamEvent::Kind::Error, {}, code, message}));
}

void EventSink::endOfStream() const
{
    messenger_->send(channel_, encodeStreamEvent({StreamEvent::Kind::End, {}, {}, {}}));
}

EventChannel::EventChannel(BinaryMessenger& messenger, QString name) : messenger_(messenger), name_(std::move(name)) {}

void EventChannel::setStreamHandler(StreamHandler handler) const
{
    // A short-lived view over the messenger; the handler it installs stays in the messenger after
    // `calls` is gone.
    MethodChannel calls(messenger_, name_);
    if (!handler.onListen) {
        calls.setMethodCallHandler({});
        return;
    }
    // Captures the messenger's address and the name by value rather than `this`, since the
    // EventChannel may be a temporary that is gone when a call arrives.
    calls.setMethodCallHandler([this_messenger = &messenger_, name = name_,
                                handler = std::move(handler)](const MethodCall& call, MethodResult result) {
        if (call.method == QLatin1String("listen")) {
            // An empty optional accepts the subscription; a returned response is passed back as
            // the call's error. Each "listen" gets a fresh sink bound to this channel.
            if (const auto refusal = handler.onListen(call.args, EventSink(*this_messenger, name)))
                result.error(refusal->code, refusal->message, refusal->details);
            else
                result.success();
        } else if (call.method == QLatin1String("cancel")) {
            if (handler.onCancel)
                handler.onCancel(call.args);
            result.success();
        } else {
            result.notImplemented();
        }
    });
}

void EventChannel::listen(const QCborValue& args, StreamEventCallback onEvent) const
{
    // Events that do not decode are dropped. An empty reply is sent only if the sender asked for
    // one, which EventSink never does.
    messenger_.setMessageHandler(name_, [onEvent](const QByteArray& message, BinaryReply reply) {
        if (const auto event = decodeStreamEvent(message))
            onEvent(*event);
        if (reply)
            reply(QByteArray());
    });
    // A failed call, including the empty reply when nobody handles the channel (decodeResponse
    // makes that a failure), reaches the listener as an Error event.
    MethodChannel(messenger_, name_).invokeMethod(QStringLiteral("listen"), args, [onEvent](MethodResponse response) {
        if (!response.ok)
            onEvent({StreamEvent::Kind::Error, {}, response.code, response.message});
    });
}

void EventChannel::cancel(const QCborValue& args) const
{
    // The handler is found at delivery time, so removing it first also drops events already on
    // their way.
    messenger_.setMessageHandler(name_, {});
    MethodChannel(messenger_, name_).invokeMethod(QStringLiteral("cancel"), args, {});
}

} // namespace engine
