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
        const Handler* on = target ? target->handlerOf(channel) : nullptr;
        if (on && on->receiver) {
            // Its handler never runs on this thread, so an answer given here is never inside it.
            const auto pending = std::make_shared<PendingAnswer>(PendingAnswer{false, std::nullopt});
            later(on->receiver, [handler = on->handle, copy, answer = answerTo(self, std::move(reply), pending)] {
                handler(copy, answer);
            });
            return;
        }
        later(this, [self, target, channel, copy, reply = std::move(reply)]() mutable {
            if (!self)
                return;
            const auto pending = std::make_shared<PendingAnswer>();
            // A copy: the handler may replace itself while it runs.
            const Handler* found = target ? target->handlerOf(channel) : nullptr;
            const BinaryMessageHandler handler = found && !found->receiver ? found->handle : BinaryMessageHandler{};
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
        setHandler(channel, nullptr, std::move(handler));
    }

    void setMessageHandlerOn(QObject* receiver, const QString& channel, BinaryMessageHandler handler) override
    {
        setHandler(channel, receiver, std::move(handler));
    }

private:
    // A handler called on the UI thread has no receiver.
    struct Handler {
        QObject* receiver;
        BinaryMessageHandler handle;
    };

    void setHandler(const QString& channel, QObject* receiver, BinaryMessageHandler handle)
    {
        if (handle)
            handlers_.insert(channel, {receiver, std::move(handle)});
        else
            handlers_.remove(channel);
    }

    const Handler* handlerOf(const QString& channel) const
    {
        const auto found = handlers_.constFind(channel);
        return found == handlers_.constEnd() ? nullptr : &*found;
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

    QHash<QString, Handler> handlers_;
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
