#include "engine/binary_messenger.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QPointer>

namespace engine {

namespace {

// Runs the function on a later turn of the event loop while the context object lives.
void later(QObject* context, std::function<void()> fn)
{
    QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}

} // namespace

// One end of a pair. Outside the anonymous namespace, since MessengerPair::Ends holds two.
class MessengerEnd final : public QObject, public BinaryMessenger {
public:
    MessengerEnd* peer = nullptr;

    void send(const QString& channel, const QByteArray& message, BinaryReply reply) override
    {
        QPointer<MessengerEnd> self(this);
        QPointer<MessengerEnd> target(peer);
        const QByteArray copy(message.constData(), message.size());
        later(this, [self, target, channel, copy, reply = std::move(reply)]() mutable {
            if (!self)
                return;
            // The answer travels back to this end, later again, never inside the handler's call.
            BinaryReply answer = [self, reply](const QByteArray& bytes) {
                if (!self || !reply)
                    return;
                const QByteArray answerCopy(bytes.constData(), bytes.size());
                later(self, [self, reply, answerCopy] {
                    if (self)
                        reply(answerCopy);
                });
            };
            const auto handler = target ? target->handlers_.value(channel) : BinaryMessageHandler{};
            if (!handler) {
                answer(QByteArray());
                return;
            }
            handler(copy, std::move(answer));
        });
    }

    void setMessageHandler(const QString& channel, BinaryMessageHandler handler) override
    {
        if (handler)
            handlers_.insert(channel, std::move(handler));
        else
            handlers_.remove(channel);
    }

private:
    QHash<QString, BinaryMessageHandler> handlers_;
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
