/*
 * Checks the in-process messaging between the two ends of an engine::MessengerPair and the order
 * kept by engine::PluginRegistrar. Each test sets handlers on one end by channel name, sends from
 * the other end, and then drives the event loop by hand with sendPostedEvents, processEvents or
 * qWaitFor. That lets it tell whether delivery and replies happen inside send(), on a later turn
 * of the loop, or on another thread. All sending and waiting happen on the test's thread, which
 * therefore needs a running QCoreApplication.
 */
#include "engine/binary_messenger.h"
#include "engine/plugin_registrar.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Neither delivery nor the reply may happen inside the call that starts it, and the handler must
// see the bytes as they were when send() was called.
TEST(MessengerPair, DeliversLaterAndRepliesLater)
{
    engine::MessengerPair pair;
    QByteArray received;
    bool handlerReturned = false;
    QByteArray reply;
    pair.host().setMessageHandler(QStringLiteral("echo"), [&](const QByteArray& message, engine::BinaryReply answer) {
        received = message;
        answer(message + "!");
        // The answer must not have reached the sender inside answer().
        EXPECT_TRUE(reply.isEmpty());
        handlerReturned = true;
    });

    QByteArray message("hello");
    pair.app().send(QStringLiteral("echo"), message, [&](const QByteArray& bytes) { reply = bytes; });
    // Changed after send() returns; the handler must still receive "hello", so send() has to keep
    // its own copy of the bytes.
    message[0] = 'J';
    EXPECT_TRUE(received.isEmpty()) << "delivered inside send()";

    // Turns this thread's loop for up to one second; qWaitFor returns false on timeout, which ends
    // the test here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reply.isEmpty(); }, 1000));
    // The reply arrived only after the handler had run to its end, so answer() only queued it.
    EXPECT_TRUE(handlerReturned);
    EXPECT_EQ(received, QByteArray("hello"));
    EXPECT_EQ(reply, QByteArray("hello!"));
}

// A reply costs the sender no turn of the event loop of its own, wherever the handler gives it:
// each extra turn of a busy UI thread waits behind a frame.
TEST(MessengerPair, AReplyReachesTheSenderWithoutATurnOfTheLoopOfItsOwn)
{
    engine::MessengerPair pair;
    // Holds the "kept" channel's answer so the test can give it after the handler has returned.
    engine::BinaryReply kept;
    pair.host().setMessageHandler(QStringLiteral("now"),
                                  [](const QByteArray&, engine::BinaryReply answer) { answer("now"); });
    pair.host().setMessageHandler(QStringLiteral("kept"),
                                  [&](const QByteArray&, engine::BinaryReply answer) { kept = std::move(answer); });
    QByteArray reply;
    // send() posts the delivery; the single sendPostedEvents below runs the handler, and the reply
    // must reach the callback within that same call.
    pair.app().send(QStringLiteral("now"), "x", [&](const QByteArray& bytes) { reply = bytes; });
    // Delivers what was posted before it, not what its own events post.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(reply, QByteArray("now")) << "the handler's answer waited for another turn";

    pair.app().send(QStringLiteral("kept"), "x", [&](const QByteArray& bytes) { reply = bytes; });
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(kept);
    // Called on the test thread outside any event handling; no loop turns before the check below,
    // so the callback must run inside this call.
    kept("later");
    EXPECT_EQ(reply, QByteArray("later")) << "an answer given later on the UI thread waited for another turn";
}

// An answer given on another thread reaches the sender on the sender's thread.
TEST(MessengerPair, AnAnswerFromAnotherThreadReachesTheSenderOnItsThread)
{
    engine::MessengerPair pair;
    // The worker runs its own event loop; atWorker only serves as the target whose queued calls
    // run on that thread.
    QThread worker;
    worker.start();
    QObject atWorker;
    atWorker.moveToThread(&worker);
    pair.host().setMessageHandler(QStringLiteral("c"), [&](const QByteArray&, engine::BinaryReply answer) {
        // The answer is captured by copy, so it has to stay usable after the handler returns and
        // from another thread.
        QMetaObject::invokeMethod(
            &atWorker, [answer] { answer("from the worker"); }, Qt::QueuedConnection);
    });
    QByteArray reply;
    QThread* repliedOn = nullptr;
    pair.app().send(QStringLiteral("c"), "x", [&](const QByteArray& bytes) {
        reply = bytes;
        repliedOn = QThread::currentThread();
    });
    // qWaitFor turns this thread's loop, which is where the worker's answer has to be delivered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reply.isEmpty(); }, 1000));
    // Stopped and joined before the QThread goes out of scope, because Qt aborts when a running
    // QThread is destroyed.
    worker.quit();
    worker.wait();
    EXPECT_EQ(reply, QByteArray("from the worker"));
    EXPECT_EQ(repliedOn, QThread::currentThread());
}

// A handler given a thread of its own takes its messages there, in the order they were sent,
// without a turn of the sender's loop; its answers reach the sender on the sender's thread, at
// once when they are given there.
TEST(MessengerPair, AHandlerOnAThreadOfItsOwnTakesItsMessagesThere)
{
    engine::MessengerPair pair;
    QThread worker;
    worker.start();
    QObject atWorker;
    atWorker.moveToThread(&worker);
    // Released once for each message handled on the worker, so the test can wait for both without
    // turning its own loop.
    QSemaphore handled;
    QList<QByteArray> received;
    QList<QThread*> handledOn;
    pair.host().setMessageHandlerOn(
        &atWorker, QStringLiteral("c"), [&](const QByteArray& message, engine::BinaryReply answer) {
            received.append(message);
            handledOn.append(QThread::currentThread());
            // The first message is answered on the worker itself; the second one's answer is given
            // on the application's thread by a call queued to the QCoreApplication instance.
            if (message == "on the worker")
                answer(message);
            else
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [answer, message] { answer(message); }, Qt::QueuedConnection);
            handled.release();
        });
    QList<QByteArray> replies;
    QList<QThread*> repliedOn;
    const auto onReply = [&](const QByteArray& bytes) {
        replies.append(bytes);
        repliedOn.append(QThread::currentThread());
    };
    pair.app().send(QStringLiteral("c"), "on the worker", onReply);
    pair.app().send(QStringLiteral("c"), "on the UI thread", onReply);
    // This thread's loop does not turn meanwhile.
    ASSERT_TRUE(handled.tryAcquire(2, 5000)) << "the messages waited for the sender's loop";
    EXPECT_EQ(received, (QList<QByteArray>{"on the worker", "on the UI thread"}));
    EXPECT_EQ(handledOn, (QList<QThread*>{&worker, &worker}));
    // Neither reply has reached the test thread yet, because this thread's loop has not turned.
    EXPECT_TRUE(replies.isEmpty());

    // Both answers are posted to this thread by now: one turn delivers them.
    QCoreApplication::sendPostedEvents();
    // The worker's answer was posted first. The second answer is given while that same turn runs
    // the queued call, and it reaches onReply at once.
    EXPECT_EQ(replies, (QList<QByteArray>{"on the worker", "on the UI thread"}));
    EXPECT_EQ(repliedOn, (QList<QThread*>{QThread::currentThread(), QThread::currentThread()}));

    // A handler on the UI thread takes the channel over again.
    pair.host().setMessageHandler(QStringLiteral("c"),
                                  [&](const QByteArray&, engine::BinaryReply answer) { answer("here"); });
    pair.app().send(QStringLiteral("c"), "x", onReply);
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.size() == 3; }, 1000));
    EXPECT_EQ(replies.last(), QByteArray("here"));
    // Still two: the UI-thread handler replaced the worker handler for the channel, so the worker
    // handler received nothing more.
    EXPECT_EQ(received.size(), 2);
    worker.quit();
    worker.wait();
}

// A send runs only the handler registered under that channel name on the other end, even though
// both ends use the same name.
TEST(MessengerPair, EachEndReachesOnlyTheOthersHandlers)
{
    engine::MessengerPair pair;
    int hostCalls = 0;
    int appCalls = 0;
    pair.host().setMessageHandler(QStringLiteral("c"), [&](const QByteArray&, engine::BinaryReply) { ++hostCalls; });
    pair.app().setMessageHandler(QStringLiteral("c"), [&](const QByteArray&, engine::BinaryReply) { ++appCalls; });
    // This overload of send() takes no reply callback; these handlers never answer.
    pair.app().send(QStringLiteral("c"), "a");
    pair.host().send(QStringLiteral("c"), "b");
    pair.host().send(QStringLiteral("c"), "c");
    // One processEvents call must deliver all three messages.
    QCoreApplication::processEvents();
    EXPECT_EQ(hostCalls, 1);
    EXPECT_EQ(appCalls, 2);
}

// A channel with no handler still calls the reply callback, with an empty byte array.
TEST(MessengerPair, AnUnhandledChannelAnswersEmpty)
{
    engine::MessengerPair pair;
    bool answered = false;
    // Starts out non-empty so the check below can tell an empty reply from a reply that never
    // came.
    QByteArray reply("untouched");
    pair.app().send(QStringLiteral("nobody"), "x", [&](const QByteArray& bytes) {
        answered = true;
        reply = bytes;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 1000));
    EXPECT_TRUE(reply.isEmpty());
}

// Destroying the pair while the message and its reply are still queued must drop them. The
// callback captures answered by reference and must never run after this scope.
TEST(MessengerPair, NoReplyArrivesAfterThePairIsGone)
{
    bool answered = false;
    {
        engine::MessengerPair pair;
        pair.host().setMessageHandler(QStringLiteral("c"),
                                      [](const QByteArray&, engine::BinaryReply answer) { answer("late"); });
        pair.app().send(QStringLiteral("c"), "x", [&](const QByteArray&) { answered = true; });
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

// Counts attach() calls through a pointer to a counter that the test owns.
class RecordingPlugin : public engine::Plugin {
public:
    explicit RecordingPlugin(int* attached) : attached_(attached) {}
    void attach(engine::BinaryMessenger&) override { ++*attached_; }

private:
    int* attached_;
};

// By the end of the loop, registerPlugin has called attach on each plugin, and registrationOrder
// lists the names in the order they were registered.
TEST(PluginRegistrar, RecordsTheOrderOfRegistration)
{
    engine::MessengerPair pair;
    engine::PluginRegistrar registrar(pair.host());
    int attached = 0;
    for (const char* name : {"connectivity", "dynamic_color", "secure_store"})
        registrar.registerPlugin(QString::fromLatin1(name), std::make_unique<RecordingPlugin>(&attached));
    EXPECT_EQ(attached, 3);
    EXPECT_EQ(
        registrar.registrationOrder(),
        QStringList({QStringLiteral("connectivity"), QStringLiteral("dynamic_color"), QStringLiteral("secure_store")}));
}

} // namespace
