#pragma once

#include "engine/binary_messenger.h"

#include <QHash>

#include <functional>

namespace shelltest {

// App's end of the channels, passing everything on to another end except the channels that
// a test takes over: a slow store, or a plug-in that the fakes do not have.
class InterceptingMessenger : public engine::BinaryMessenger {
public:
    // Gets what App sent and the reply to give back (or to hand on with `inner`).
    using Interceptor =
        std::function<void(const QByteArray& message, engine::BinaryReply reply, engine::BinaryMessenger& inner)>;

    explicit InterceptingMessenger(engine::BinaryMessenger& inner) : inner_(inner) {}

    void intercept(const QString& channel, Interceptor interceptor)
    {
        interceptors_.insert(channel, std::move(interceptor));
    }

    void send(const QString& channel, const QByteArray& message, engine::BinaryReply reply) override
    {
        const auto interceptor = interceptors_.constFind(channel);
        if (interceptor == interceptors_.cend())
            inner_.send(channel, message, std::move(reply));
        else
            (*interceptor)(message, std::move(reply), inner_);
    }

    void setMessageHandler(const QString& channel, engine::BinaryMessageHandler handler) override
    {
        inner_.setMessageHandler(channel, std::move(handler));
    }

    void setMessageHandlerOn(QObject* receiver, const QString& channel, engine::BinaryMessageHandler handler) override
    {
        inner_.setMessageHandlerOn(receiver, channel, std::move(handler));
    }

private:
    engine::BinaryMessenger& inner_;
    QHash<QString, Interceptor> interceptors_;
};

} // namespace shelltest
