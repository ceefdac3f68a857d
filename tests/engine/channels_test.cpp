/*
 * Tests method and event channels over a MessengerPair: a channel on pair.host() and one on
 * pair.app() share a name, so calls and subscriptions made on the app side reach the handlers set
 * on the host side. Answers come asynchronously, so each test waits with QTest::qWaitFor, then
 * waits a further 20 ms to show that no extra answer or event arrives.
 */
#include "engine/event_channel.h"
#include "engine/method_channel.h"

#include <QCborArray>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(MethodChannel, CallsReachTheHandlerAndAnswersComeBack)
{
    engine::MessengerPair pair;
    // The channel is a temporary; the test relies on its handler still answering after the object
    // is gone.
    engine::MethodChannel(pair.host(), QStringLiteral("calc"))
        .setMethodCallHandler([](const engine::MethodCall& call, engine::MethodResult result) {
            // With the argument 21 that every call below sends, "double" answers 42.
            if (call.method == QLatin1String("double"))
                result.success(call.args.toInteger() * 2);
            else if (call.method == QLatin1String("fail"))
                result.error(QStringLiteral("bad"), QStringLiteral("it failed"), QStringLiteral("why"));
            else
                result.notImplemented();
            // A second answer is ignored.
            result.success(0);
        });

    std::vector<engine::MethodResponse> responses;
    const engine::MethodChannel app(pair.app(), QStringLiteral("calc"));
    // The three answers are checked by index, so they must arrive in call order.
    for (const char* method : {"double", "fail", "unknown"})
        app.invokeMethod(QString::fromLatin1(method), 21, [&](engine::MethodResponse r) { responses.push_back(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return responses.size() == 3; }, 1000));

    EXPECT_TRUE(responses[0].ok);
    EXPECT_EQ(responses[0].result.toInteger(), 42);
    EXPECT_FALSE(responses[1].ok);
    EXPECT_EQ(responses[1].code, QStringLiteral("bad"));
    EXPECT_EQ(responses[1].message, QStringLiteral("it failed"));
    EXPECT_EQ(responses[1].details.toString(), QStringLiteral("why"));
    EXPECT_FALSE(responses[2].ok);
    // An unimplemented method reaches the caller as "missing-plugin", the same code decodeResponse
    // gives an empty reply.
    EXPECT_EQ(responses[2].code, QStringLiteral("missing-plugin"));
    // Gives the second success(0) of each call time to arrive; a fourth response would mean it was
    // not ignored.
    QTest::qWait(20);
    EXPECT_EQ(responses.size(), 3u);
}

TEST(EventChannel, StreamsEventsUntilCancelled)
{
    engine::MessengerPair pair;
    std::optional<engine::EventSink> sink;
    bool cancelled = false;
    // The first handler runs on listen: it keeps the sink and returns no response, which accepts
    // the subscription. The second runs on cancel.
    engine::EventChannel(pair.host(), QStringLiteral("ticks"))
        .setStreamHandler({[&](const QCborValue&, engine::EventSink s) -> std::optional<engine::MethodResponse> {
                               sink = s;
                               return std::nullopt;
                           },
                           [&](const QCborValue&) { cancelled = true; }});

    std::vector<engine::StreamEvent> events;
    const engine::EventChannel app(pair.app(), QStringLiteral("ticks"));
    app.listen({}, [&](const engine::StreamEvent& e) { events.push_back(e); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.has_value(); }, 1000));

    // Two data events, one error and an end arrive as four events in order; the error does not end
    // the stream.
    sink->success(1);
    sink->success(2);
    sink->error(QStringLiteral("e"), QStringLiteral("hiccup"));
    sink->endOfStream();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 4; }, 1000));
    EXPECT_EQ(events[0].value.toInteger(), 1);
    EXPECT_EQ(events[1].value.toInteger(), 2);
    EXPECT_EQ(events[2].kind, engine::StreamEvent::Kind::Error);
    EXPECT_EQ(events[2].message, QStringLiteral("hiccup"));
    EXPECT_EQ(events[3].kind, engine::StreamEvent::Kind::End);

    app.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled; }, 1000));
    // Sent after the cancel handler ran; the app side must not receive it.
    sink->success(3);
    QTest::qWait(20);
    EXPECT_EQ(events.size(), 4u);
}

TEST(EventChannel, ARefusedSubscriptionArrivesAsAnError)
{
    engine::MessengerPair pair;
    engine::EventChannel(pair.host(), QStringLiteral("s"))
        .setStreamHandler({[](const QCborValue&, engine::EventSink) -> std::optional<engine::MethodResponse> {
                               // Returning a response refuses the subscription; the app side sees
                               // it as one Error event carrying the response's code.
                               return engine::MethodResponse::failure(QStringLiteral("denied"), QStringLiteral("no"));
                           },
                           {}});
    std::vector<engine::StreamEvent> events;
    engine::EventChannel(pair.app(), QStringLiteral("s")).listen({}, [&](const engine::StreamEvent& e) {
        events.push_back(e);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }, 1000));
    EXPECT_EQ(events[0].kind, engine::StreamEvent::Kind::Error);
    EXPECT_EQ(events[0].code, QStringLiteral("denied"));
}

} // namespace
