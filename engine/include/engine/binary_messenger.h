#pragma once

#include <QByteArray>
#include <QString>

class QObject;

#include <functional>
#include <memory>

namespace engine {

using BinaryReply = std::function<void(const QByteArray& reply)>;
using BinaryMessageHandler = std::function<void(const QByteArray& message, BinaryReply reply)>;

// One end of a message link between App and the host. Every message is copied and delivered
// later on the UI thread's event loop, never inside send(), or on the loop of the thread its
// handler was given. A reply is copied too and reaches the sender on its thread, never inside
// send() nor inside the handler's call: as soon as the handler has returned, or at once when it
// is given later on that thread. An empty reply means that nobody handles the channel.
class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;
    virtual void send(const QString& channel, const QByteArray& message, BinaryReply reply = {}) = 0;
    // An empty handler removes the channel's handler.
    virtual void setMessageHandler(const QString& channel, BinaryMessageHandler handler) = 0;
    // A handler called on the thread of receiver, which must outlive the messenger: for a
    // plug-in whose calls are carried out on a thread of its own, so that they do not first
    // wait for a turn of a busy UI thread. The handler in place when a message is sent takes it.
    virtual void setMessageHandlerOn(QObject* receiver, const QString& channel, BinaryMessageHandler handler) = 0;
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
