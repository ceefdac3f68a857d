#include "engine/binary_messenger.h"
#include "engine/plugin_registrar.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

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
    message[0] = 'J';
    EXPECT_TRUE(received.isEmpty()) << "delivered inside send()";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !reply.isEmpty(); }, 1000));
    EXPECT_TRUE(handlerReturned);
    EXPECT_EQ(received, QByteArray("hello"));
    EXPECT_EQ(reply, QByteArray("hello!"));
}

// A reply costs the sender no turn of the event loop of its own, wherever the handler gives it:
// each extra turn of a busy UI thread waits behind a frame.
TEST(MessengerPair, AReplyReachesTheSenderWithoutATurnOfTheLoopOfItsOwn)
{
    engine::MessengerPair pair;
    engine::BinaryReply kept;
    pair.host().setMessageHandler(QStringLiteral("now"),
                                  [](const QByteArray&, engine::BinaryReply answer) { answer("now"); });
    pair.host().setMessageHandler(QStringLiteral("kept"),
                                  [&](const QByteArray&, engine::BinaryReply answer) { kept = std::move(answer); });
    QByteArray reply;
    pair.app().send(QStringLiteral("now"), "x", [&](const QByteArray& bytes) { reply = bytes; });
    // Delivers what was posted before it, not what its own events post.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(reply, QByteArray("now")) << "the handler's answer waited for another turn";

    pair.app().send(QStringLiteral("kept"), "x", [&](const QByteArray& bytes) { reply = bytes; });
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(kept);
    kept("later");
    EXPECT_EQ(reply, QByteArray("later")) << "an answer given later on the UI thread waited for another turn";
}

// An answer given on another thread reaches the sender on the sender's thread.
TEST(MessengerPair, AnAnswerFromAnotherThreadReachesTheSenderOnItsThread)
{
    engine::MessengerPair pair;
    QThread worker;
    worker.start();
    QObject atWorker;
    atWorker.moveToThread(&worker);
    pair.host().setMessageHandler(QStringLiteral("c"), [&](const QByteArray&, engine::BinaryReply answer) {
        QMetaObject::invokeMethod(
            &atWorker, [answer] { answer("from the worker"); }, Qt::QueuedConnection);
    });
    QByteArray reply;
    QThread* repliedOn = nullptr;
    pair.app().send(QStringLiteral("c"), "x", [&](const QByteArray& bytes) {
        reply = bytes;
        repliedOn = QThread::currentThread();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reply.isEmpty(); }, 1000));
    worker.quit();
    worker.wait();
    EXPECT_EQ(reply, QByteArray("from the worker"));
    EXPECT_EQ(repliedOn, QThread::currentThread());
}

TEST(MessengerPair, EachEndReachesOnlyTheOthersHandlers)
{
    engine::MessengerPair pair;
    int hostCalls = 0;
    int appCalls = 0;
    pair.host().setMessageHandler(QStringLiteral("c"), [&](const QByteArray&, engine::BinaryReply) { ++hostCalls; });
    pair.app().setMessageHandler(QStringLiteral("c"), [&](const QByteArray&, engine::BinaryReply) { ++appCalls; });
    pair.app().send(QStringLiteral("c"), "a");
    pair.host().send(QStringLiteral("c"), "b");
    pair.host().send(QStringLiteral("c"), "c");
    QCoreApplication::processEvents();
    EXPECT_EQ(hostCalls, 1);
    EXPECT_EQ(appCalls, 2);
}

TEST(MessengerPair, AnUnhandledChannelAnswersEmpty)
{
    engine::MessengerPair pair;
    bool answered = false;
    QByteArray reply("untouched");
    pair.app().send(QStringLiteral("nobody"), "x", [&](const QByteArray& bytes) {
        answered = true;
        reply = bytes;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 1000));
    EXPECT_TRUE(reply.isEmpty());
}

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

class RecordingPlugin : public engine::Plugin {
public:
    explicit RecordingPlugin(int* attached) : attached_(attached) {}
    void attach(engine::BinaryMessenger&) override { ++*attached_; }

private:
    int* attached_;
};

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
