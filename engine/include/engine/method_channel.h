#pragma once

#include "engine/binary_messenger.h"
#include "engine/method_codec.h"

#include <functional>
#include <memory>

namespace engine {

// Hands the answer of one call back to the caller; answering more than once is ignored.
class MethodResult {
public:
    explicit MethodResult(BinaryReply reply);
    void success(const QCborValue& result = {}) const;
    void error(const QString& code, const QString& message, const QCborValue& details = {}) const;
    void notImplemented() const;

private:
    void answer(const QByteArray& bytes) const;
    std::shared_ptr<BinaryReply> reply_;
};

using MethodCallHandler = std::function<void(const MethodCall& call, MethodResult result)>;
using ResponseCallback = std::function<void(MethodResponse response)>;

class MethodChannel {
public:
    MethodChannel(BinaryMessenger& messenger, QString name);

    const QString& name() const { return name_; }
    void invokeMethod(const QString& method, const QCborValue& args, ResponseCallback onResponse) const;
    void setMethodCallHandler(MethodCallHandler handler) const;
    // The handler is called on the thread of receiver (BinaryMessenger::setMessageHandlerOn).
    void setMethodCallHandlerOn(QObject* receiver, MethodCallHandler handler) const;

private:
    BinaryMessenger& messenger_;
    QString name_;
};

} // namespace engine
