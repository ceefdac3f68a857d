/*
 * Converts method calls, replies and stream events to and from CBOR bytes. A call is a map with
 * "method" and "args". A reply or a stream event is an array whose first element is an integer
 * tag: 0 for success or data, 1 for error, 2 for stream end. The decoders check the parse error,
 * the top-level type, the tag and the exact array length. Any mismatch yields nullopt, or a
 * "malformed-reply" failure for replies, and never a partly filled value.
 */
#include "engine/method_codec.h"

#include <QCborArray>
#include <QCborMap>

namespace engine {

MethodResponse MethodResponse::success(QCborValue result)
{
    MethodResponse r;
    r.ok = true;
    r.result = std::move(result);
    return r;
}

MethodResponse MethodResponse::failure(QString code, QString message, QCborValue details)
{
    MethodResponse r;
    r.code = std::move(code);
    r.message = std::move(message);
    r.details = std::move(details);
    return r;
}

QByteArray encodeMethodCall(const MethodCall& call)
{
    QCborMap map;
    map.insert(QStringLiteral("method"), call.method);
    map.insert(QStringLiteral("args"), call.args);
    return QCborValue(map).toCbor();
}

std::optional<MethodCall> decodeMethodCall(const QByteArray& bytes)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return std::nullopt;
    const QCborMap map = value.toMap();
    const QCborValue method = map.value(QStringLiteral("method"));
    if (!method.isString())
        return std::nullopt;
    // A missing "args" key makes map.value return an undefined QCborValue, so a call without
    // arguments still decodes. Only the method name must be a string.
    return MethodCall{method.toString(), map.value(QStringLiteral("args"))};
}

QByteArray encodeResponse(const MethodResponse& response)
{
    QCborArray array;
    if (response.ok) {
        // Success is [0, result] and failure is [1, code, message, details]. decodeResponse
        // accepts only these exact lengths of 2 and 4.
        array << 0 << response.result;
    } else {
        array << 1 << response.code << response.message << response.details;
    }
    return QCborValue(array).toCbor();
}

MethodResponse decodeResponse(const QByteArray& bytes, const QString& channel, const QString& method)
{
    // Empty bytes mean that no handler answered. This is reported as "missing-plugin" with the
    // method and channel, which is kept apart from a reply that fails to parse.
    if (bytes.isEmpty()) {
        return MethodResponse::failure(
            QStringLiteral("missing-plugin"),
            QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel));
    }
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    const QCborArray array = value.toArray();
    if (error.error == QCborError::NoError && value.isArray() && !array.isEmpty()) {
        // toInteger(-1) turns a tag that is not an integer into -1, which matches neither branch
        // and falls through to malformed-reply. A reply such as [0, x, y] is rejected as well,
        // because its size is 3.
        const qint64 tag = array.at(0).toInteger(-1);
        if (tag == 0 && array.size() == 2)
            return MethodResponse::success(array.at(1));
        // Only the code must be a string. A message that is not a string becomes an empty QString
        // through toString.
        if (tag == 1 && array.size() == 4 && array.at(1).isString())
            return MethodResponse::failure(array.at(1).toString(), array.at(2).toString(), array.at(3));
    }
    return MethodResponse::failure(QStringLiteral("malformed-reply"),
                                   QStringLiteral("Malformed reply to %1 on channel %2").arg(method, channel));
}

QByteArray encodeStreamEvent(const StreamEvent& event)
{
    QCborArray array;
    switch (event.kind) {
    case StreamEvent::Kind::Data:
        array << 0 << event.value;
        break;
    case StreamEvent::Kind::Error:
        // Error events carry only a code and a message, so they have 3 elements, unlike failure
        // replies, which also carry details. End is the lone tag [2].
        array << 1 << event.code << event.message;
        break;
    case StreamEvent::Kind::End:
        array << 2;
        break;
    }
    return QCborValue(array).toCbor();
}

std::optional<StreamEvent> decodeStreamEvent(const QByteArray& bytes)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !value.isArray())
        return std::nullopt;
    const QCborArray array = value.toArray();
    if (array.isEmpty())
        return std::nullopt;
    StreamEvent event;
    // As in decodeResponse, a tag that is not an integer becomes -1 and falls to the default case,
    // which gives nullopt.
    switch (array.at(0).toInteger(-1)) {
    case 0:
        if (array.size() != 2)
            return std::nullopt;
        event.kind = StreamEvent::Kind::Data;
        event.value = array.at(1);
        return event;
    case 1:
        // The same string rule as for failure replies applies: the error code must be a string,
        // and the message is converted whatever its type.
        if (array.size() != 3 || !array.at(1).isString())
            return std::nullopt;
        event.kind = StreamEvent::Kind::Error;
        event.code = array.at(1).toString();
        event.message = array.at(2).toString();
        return event;
    case 2:
        if (array.size() != 1)
            return std::nullopt;
        event.kind = StreamEvent::Kind::End;
        return event;
    default:
        return std::nullopt;
    }
}

} // namespace engine
