#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QString>

#include <optional>

namespace engine {

// A method call travels as CBOR {"method": text, "args": value}.
struct MethodCall {
    QString method;
    QCborValue args;
};

// A reply travels as [0, result] or [1, code, message, details].
struct MethodResponse {
    bool ok = false;
    QCborValue result;
    QString code;
    QString message;
    QCborValue details;

    static MethodResponse success(QCborValue result);
    static MethodResponse failure(QString code, QString message, QCborValue details = {});
};

// What an event channel carries: [0, event], [1, code, message] or [2] (end of stream).
struct StreamEvent {
    enum class Kind { Data, Error, End };
    Kind kind = Kind::End;
    QCborValue value;
    QString code;
    QString message;
};

QByteArray encodeMethodCall(const MethodCall& call);
std::optional<MethodCall> decodeMethodCall(const QByteArray& bytes);

QByteArray encodeResponse(const MethodResponse& response);
// An empty reply (nobody handles the channel) and a malformed one come back as failures.
MethodResponse decodeResponse(const QByteArray& bytes, const QString& channel, const QString& method);

QByteArray encodeStreamEvent(const StreamEvent& event);
std::optional<StreamEvent> decodeStreamEvent(const QByteArray& bytes);

} // namespace engine
