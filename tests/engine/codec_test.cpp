/*
 * Tests the method codec by encoding calls, responses and stream events to bytes and decoding them
 * back, then checking each field survives. Other tests feed the decoders bytes they must refuse:
 * decodeMethodCall and decodeStreamEvent return no value, while decodeResponse always returns a
 * response, turning bad input into a failure with a code naming what went wrong. Failing cases
 * print the input as hex or CBOR diagnostic notation.
 */
#include "engine/method_codec.h"

#include <QCborArray>
#include <QCborMap>

#include <gtest/gtest.h>

namespace {

using engine::MethodCall;
using engine::MethodResponse;
using engine::StreamEvent;

TEST(MethodCodec, CallsSurviveTheRoundTrip)
{
    // A default QCborValue is undefined, distinct from null; both must come back as they went in,
    // as must non-ASCII text, raw bytes, a map and a mixed array.
    const QCborValue argsTable[] = {
        QCborValue(),
        QCborValue(QCborValue::Null),
        QCborValue(42),
        QCborValue(QStringLiteral("text with ü")),
        QCborValue(QByteArray("\x00\xff\x10", 3)),
        QCborMap{{QStringLiteral("key"), QStringLiteral("auth_token")}, {QStringLiteral("n"), -7}},
        QCborArray{1, QStringLiteral("two"), 3.5},
    };
    for (const QCborValue& args : argsTable) {
        const auto decoded = engine::decodeMethodCall(engine::encodeMethodCall({QStringLiteral("read"), args}));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->method, QStringLiteral("read"));
        EXPECT_EQ(decoded->args, args) << args.toDiagnosticNotation().toStdString();
    }
}

TEST(MethodCodec, RejectsWhatIsNotACall)
{
    // Must all be refused: empty input, bytes that are not CBOR, an array instead of a map, a map
    // whose method is a number, and a map with no method.
    const QByteArray table[] = {
        QByteArray(),
        QByteArray("not cbor at all"),
        QCborValue(QCborArray{QStringLiteral("read")}).toCbor(),
        QCborValue(QCborMap{{QStringLiteral("method"), 5}}).toCbor(),
        QCborValue(QCborMap{{QStringLiteral("args"), 1}}).toCbor(),
    };
    for (const QByteArray& bytes : table)
        EXPECT_FALSE(engine::decodeMethodCall(bytes).has_value()) << bytes.toHex().toStdString();
}

TEST(MethodCodec, ResponsesSurviveTheRoundTrip)
{
    // The last two arguments name the channel and method; the empty-reply case below shows the
    // channel's name appears in the failure message.
    const auto success = engine::decodeResponse(engine::encodeResponse(MethodResponse::success(QStringLiteral("v"))),
                                                QStringLiteral("c"), QStringLiteral("m"));
    EXPECT_TRUE(success.ok);
    EXPECT_EQ(success.result, QCborValue(QStringLiteral("v")));

    const auto failure = engine::decodeResponse(
        engine::encodeResponse(MethodResponse::failure(QStringLiteral("code"), QStringLiteral("message"), 9)),
        QStringLiteral("c"), QStringLiteral("m"));
    EXPECT_FALSE(failure.ok);
    EXPECT_EQ(failure.code, QStringLiteral("code"));
    EXPECT_EQ(failure.message, QStringLiteral("message"));
    EXPECT_EQ(failure.details, QCborValue(9));
}

TEST(MethodCodec, EmptyAndMalformedRepliesBecomeFailures)
{
    // An empty reply is a missing handler, not a malformed one.
    const auto missing = engine::decodeResponse(QByteArray(), QStringLiteral("draviks/x"), QStringLiteral("get"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.code, QStringLiteral("missing-plugin"));
    EXPECT_TRUE(missing.message.contains(QStringLiteral("draviks/x")));

    // Each of these must decode as "malformed-reply": bytes that are not CBOR, an empty array, and
    // arrays whose items the decoder does not accept.
    const QByteArray malformed[] = {
        QByteArray("\xff\xfe", 2),
        QCborValue(QCborArray{}).toCbor(),
        QCborValue(QCborArray{0}).toCbor(),
        QCborValue(QCborArray{1, QStringLiteral("code")}).toCbor(),
        QCborValue(QCborArray{7, 1}).toCbor(),
    };
    for (const QByteArray& bytes : malformed) {
        const auto response = engine::decodeResponse(bytes, QStringLiteral("c"), QStringLiteral("m"));
        EXPECT_FALSE(response.ok);
        EXPECT_EQ(response.code, QStringLiteral("malformed-reply")) << bytes.toHex().toStdString();
    }
}

TEST(MethodCodec, StreamEventsSurviveTheRoundTrip)
{
    // One event of each kind: Data carries a value, Error a code and message, End nothing.
    const StreamEvent table[] = {
        {StreamEvent::Kind::Data, QCborArray{QStringLiteral("wifi")}, {}, {}},
        {StreamEvent::Kind::Error, {}, QStringLiteral("e"), QStringLiteral("broken")},
        {StreamEvent::Kind::End, {}, {}, {}},
    };
    for (const StreamEvent& event : table) {
        const auto decoded = engine::decodeStreamEvent(engine::encodeStreamEvent(event));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->kind, event.kind);
        EXPECT_EQ(decoded->value, event.value);
        EXPECT_EQ(decoded->code, event.code);
        EXPECT_EQ(decoded->message, event.message);
    }
    // Arrays the decoder must refuse; it returns no value rather than an Error event.
    EXPECT_FALSE(engine::decodeStreamEvent(QCborValue(QCborArray{2, 1}).toCbor()).has_value());
    EXPECT_FALSE(engine::decodeStreamEvent(QCborValue(QCborArray{1, 3, 4}).toCbor()).has_value());
}

} // namespace
