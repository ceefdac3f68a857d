#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace engine {

using BinaryReply = std::function<void(const QByteArray& reply)>;
using BinaryMessageHandler = std::function<void(const QByteArray& message, BinaryReply reply)>;

// One end of a message link between App and the host. Every message is copied and delivered
// later on the UI thread's event loop, never inside send(). A reply is copied too and reaches
// the sender on its thread, never inside send() nor inside the handler's call: as soon as the
// handler has returned, or at once when it is given later on that thread. An empty reply
// means that nobody handles the channel.
class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;
    virtual void send(const QString& channel, const QByteArray& message, BinaryReply reply = {}) = 0;
    // An empty handler removes the channel's handler.
    virtual void setMessageHandler(const QString& channel, BinaryMessageHandler handler) = 0;
};

// The two connected ends: what one end sends reaches the handlers of the other.
class MessengerPair {
public:
    MessengerPair();
    ~MessengerPair();
    MessengerPair(const MessengerPair&) = delete;
    MessengerPair& operator=(const MessengerPair&) = delete;

    BinaryMessenger& host();
    BinaryMessenger& app();

private:
    struct Ends;
    std::unique_ptr<Ends> ends_;
};

} // namespace engine
