#pragma once

#include "engine/binary_messenger.h"
#include "engine/event_channel.h"

#include <QCborValue>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace testsupport {

// Every call the fakes received, in order, as "<store>.<method> <key>", for example
// "secure_store.delete auth_token" or "preferences.set user_id" ("<key>,<key>" for a call on
// several keys).
using CallLog = QStringList;

// A failure the fakes answer instead of doing the call.
struct FakeFailure {
    QString code;
    QString message;
};

// The preferences channel ("get", "set", "remove", "addToList", "removeFromList" with {"key",
// "value"}) over a map in memory.
class FakePreferences {
public:
    FakePreferences(engine::BinaryMessenger& host, CallLog& log);

    std::optional<QCborValue> value(const QString& key) const;
    void setValue(const QString& key, const QCborValue& value) { values_.insert(key, value); }
    void clear() { values_.clear(); }
    // Every later call fails with this until it is reset with std::nullopt.
    void failWith(std::optional<FakeFailure> failure) { failure_ = std::move(failure); }

private:
    QHash<QString, QCborValue> values_;
    std::optional<FakeFailure> failure_;
};

// The secure-store channel ("read", "write", "delete" with {"key", "value"}, and "readEach"
// with {"keys"}).
class FakeSecureStore {
public:
    FakeSecureStore(engine::BinaryMessenger& host, CallLog& log);

    std::optional<QString> value(const QString& key) const;
    void setValue(const QString& key, const QString& value) { values_.insert(key, value); }
    void remove(const QString& key) { values_.remove(key); }
    void clear() { values_.clear(); }
    void failWith(std::optional<FakeFailure> failure) { failure_ = std::move(failure); }

private:
    QHash<QString, QString> values_;
    std::optional<FakeFailure> failure_;
};

// The connectivity channels: "check" answers the current link kinds (wire names), and the
// event channel sends each change to a listener.
class FakeConnectivity {
public:
    explicit FakeConnectivity(engine::BinaryMessenger& host);

    // Sets the current link kinds and, when App listens, sends them as a change.
    void setKinds(const QStringList& wireNames);
    const QStringList& kinds() const { return kinds_; }
    bool isListened() const { return sink_.has_value(); }
    int checkCount() const { return checks_; }

private:
    QStringList kinds_{QStringLiteral("wifi")};
    std::optional<engine::EventSink> sink_;
    int checks_ = 0;
};

// The three fakes on the host end of one messenger pair, installed as App's messenger for as
// long as the object lives.
class FakePlatform {
    // First, so that it exists before the fakes attach to it.
    std::unique_ptr<engine::MessengerPair> pair_;

public:
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    engine::BinaryMessenger& appMessenger() { return pair_->app(); }

    CallLog calls;
    FakePreferences preferences;
    FakeSecureStore secureStore;
    FakeConnectivity connectivity;
};

} // namespace testsupport
