#include "engine/binary_messenger.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <optional>

namespace engine {

namespace {

// Runs the function on a later turn of the event loop while the context object lives.
void later(QObject* context, std::function<void()> fn)
{
    QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}

} // namespace

// An answer given while its handler runs, held until the handler returns. Outside the
// anonymous namespace, as the end that holds it in its answers is.
struct PendingAnswer {
    bool handling = true;
    std::optional<QByteArray> held;
};

// One end of a pair. Outside the anonymous namespace, since MessengerPair::Ends holds two.
class MessengerEnd final : public QObject, public BinaryMessenger {
public:
    MessengerEnd* peer = nullptr;

    void send(const QString& channel, const QByteArray& message, BinaryReply reply) override
    {
        QPointer<MessengerEnd> self(this);
        QPointer<MessengerEnd> target(peer);
        const QByteArray copy(message.constData(), message.size());
        if (const HandlerOn* on = target ? target->handlerOn(channel) : nullptr) {
            // Its handler never runs on this thread, so an answer given here is never inside it.
            const auto pending = std::make_shared<PendingAnswer>(PendingAnswer{false, std::nullopt});
            later(on->receiver, [handler = on->handler, copy, answer = answerTo(self, std::move(reply), pending)] {
                handler(copy, answer);
            });
            return;
        }
        later(this, [self, target, channel, copy, reply = std::move(reply)]() mutable {
            if (!self)
                return;
            const auto pending = std::make_shared<PendingAnswer>();
            const auto handler = target ? target->handlers_.value(channel) : BinaryMessageHandler{};
            BinaryReply answer = answerTo(self, reply, pending);
            if (handler)
                handler(copy, std::move(answer));
            else
                answer(QByteArray());
            pending->handling = false;
            if (self && reply && pending->held)
                reply(*pending->held);
        });
    }

    void setMessageHandler(const QString& channel, BinaryMessageHandler handler) override
    {
        handlersOn_.remove(channel);
        if (handler)
            handlers_.insert(channel, std::move(handler));
        else
            handlers_.remove(channel);
    }

    void setMessageHandlerOn(QObject* receiver, const QString& channel, BinaryMessageHandler handler) override
    {
        handlers_.remove(channel);
        if (handler)
            handlersOn_.insert(channel, {receiver, std::move(handler)});
        else
            handlersOn_.remove(channel);
    }

private:
    struct HandlerOn {
        QObject* receiver;
        BinaryMessageHandler handler;
    };

    const HandlerOn* handlerOn(const QString& channel) const
    {
        const auto found = handlersOn_.constFind(channel);
        return found == handlersOn_.constEnd() ? nullptr : &*found;
    }

    // The answer reaches this end never inside the handler's call: given during it, it is held
    // until the handler returns; given later on this thread, it goes at once, since each extra
    // turn of a busy UI thread's loop can wait a frame; from another thread it travels on a
    // later turn of this thread's loop.
    static BinaryReply answerTo(const QPointer<MessengerEnd>& self, BinaryReply reply,
                                const std::shared_ptr<PendingAnswer>& pending)
    {
        return [self, reply = std::move(reply), pending](const QByteArray& bytes) {
            if (!self || !reply)
                return;
            const QByteArray answerCopy(bytes.constData(), bytes.size());
            if (QThread::currentThread() != self->thread()) {
                later(self, [self, reply, answerCopy] {
                    if (self)
                        reply(answerCopy);
                });
            } else if (pending->handling) {
                pending->held = answerCopy;
            } else {
                reply(answerCopy);
            }
        };
    }

    QHash<QString, BinaryMessageHandler> handlers_;
    QHash<QString, HandlerOn> handlersOn_;
};

struct MessengerPair::Ends {
    MessengerEnd host;
    MessengerEnd app;
};

MessengerPair::MessengerPair() : ends_(std::make_unique<Ends>())
{
    ends_->host.peer = &ends_->app;
    ends_->app.peer = &ends_->host;
}

MessengerPair::~MessengerPair() = default;

BinaryMessenger& MessengerPair::host() { return ends_->host; }
BinaryMessenger& MessengerPair::app() { return ends_->app; }

} // namespace engine
