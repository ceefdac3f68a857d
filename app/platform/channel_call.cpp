#include "platform/channel_call.h"

#include "failure/failure.h"

#include <coroutine>

namespace platform {

// Resumes the awaiting coroutine with the channel's reply. The messenger never replies inside
// invokeMethod(), so the resumption always comes from the event loop. Not in an anonymous
// namespace: the frame of callMethod, which holds one, is not either.
struct MethodReplyAwaiter {
    const engine::MethodChannel& channel;
    QString method;
    QCborValue args;
    engine::MethodResponse response;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        channel.invokeMethod(method, args, [this, handle](engine::MethodResponse reply) {
            response = std::move(reply);
            handle.resume();
        });
    }
    engine::MethodResponse await_resume() { return std::move(response); }
};

QCoro::Task<QCborValue> callMethod(const engine::MethodChannel& channel, QString method, QCborValue args)
{
    // The channel object may go away while we wait: keep a copy. The awaiter is a named local:
    // g++ 12 mishandles temporaries that live across a suspension.
    const engine::MethodChannel ownChannel = channel;
    MethodReplyAwaiter awaiter{ownChannel, std::move(method), std::move(args), {}};
    engine::MethodResponse response = co_await awaiter;
    if (!response.ok)
        throw core::PlatformFailure(response.code.toStdString(), response.message.toStdString());
    co_return response.result;
}

QCborMap keyArgs(const QString& key) { return QCborMap{{QStringLiteral("key"), key}}; }

QCborMap keyValueArgs(const QString& key, const QCborValue& value)
{
    return QCborMap{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
}

} // namespace platform
