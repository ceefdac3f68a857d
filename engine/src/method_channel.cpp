/*
 * Turns method calls into CBOR messages and back. invokeMethod encodes a MethodCall, sends it and
 * decodes the bytes that come back into a MethodResponse. On the receiving end, messageHandlerOf
 * decodes each message, answers one that does not decode with a "malformed-call" error, and
 * otherwise hands the call on. It passes a MethodResult that wraps the messenger's reply and lets
 * it be answered once.
 */
#include "engine/method_channel.h"

namespace engine {

// Shared, so every copy of a result handed around holds the same reply; the first answer empties
// it for all of them.
MethodResult::MethodResult(BinaryReply reply) : reply_(std::make_shared<BinaryReply>(std::move(reply))) {}

void MethodResult::answer(const QByteArray& bytes) const
{
    if (!*reply_)
        return;
    // Emptied before the call, so an answer given from inside `reply` finds nothing and is
    // ignored.
    const BinaryReply reply = std::exchange(*reply_, BinaryReply{});
    reply(bytes);
}

void MethodResult::success(const QCborValue& result) const { answer(encodeResponse(MethodResponse::success(result))); }

void MethodResult::error(const QString& code, const QString& message, const QCborValue& details) const
{
    answer(encodeResponse(MethodResponse::failure(code, message, details)));
}

// Empty bytes mean "nobody handles this"; the caller's decodeResponse turns them into a failure.
void MethodResult::notImplemented() const { answer(QByteArray()); }

MethodChannel::MethodChannel(BinaryMessenger& messenger, QString name) : messenger_(messenger), name_(std::move(name))
{
}

void MethodChannel::invokeMethod(const QString& method, const QCborValue& args, ResponseCallback onResponse) const
{
    messenger_.send(name_, encodeMethodCall({method, args}),
                    [name = name_, method, onResponse = std::move(onResponse)](const QByteArray& reply) {
                        if (onResponse)
                            onResponse(decodeResponse(reply, name, method));
                    });
}

namespace {

BinaryMessageHandler messageHandlerOf(MethodCallHandler handler)
{
    return [handler = std::move(handler)](const QByteArray& message, BinaryReply reply) {
        MethodResult result(std::move(reply));
        const auto call = decodeMethodCall(message);
        if (!call) {
            // The handler is never called for bytes that are not a method call.
            result.error(QStringLiteral("malformed-call"), QStringLiteral("The message is not a method call"));
            return;
        }
        handler(*call, result);
    };
}

} // namespace

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const
{
    // An empty handler is passed through as empty, which removes the channel's handler.
    messenger_.setMessageHandler(name_, handler ? messageHandlerOf(std::move(handler)) : BinaryMessageHandler{});
}

void MethodChannel::setMethodCallHandlerOn(QObject* receiver, MethodCallHandler handler) const
{
    messenger_.setMessageHandlerOn(receiver, name_,
                                   handler ? messageHandlerOf(std::move(handler)) : BinaryMessageHandler{});
}

} // namespace engine
