/*
 * Tests the secure store as the app sees it: the store sits on the app end of a messenger pair,
 * and the host end has the secure store plugin attached, so each call goes over the messenger to
 * the plugin. The with-service tests use fresh random keys and exercise write, read, readEach and
 * remove. Several of them start many calls before awaiting any, to show that calls are served in
 * the order they were made and that each read's answer is its own. The without-service fixture
 * checks that every operation throws a PlatformFailure. awaitTask runs each task to its end and
 * rethrows its failure.
 */
#include "failure/failure.h"
#include "platform/secure_store.h"
#include "secure_store_plugin.h"

#include "await_task.h"
#include <QUuid>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

// pair_ is declared before store_, and members are built in declaration order, so pair_ exists
// when store_ is built from its app end.
class SecureStoreTest : public ::testing::Test {
protected:
    // Attaching the plugin to the host end is what lets store_'s calls be answered. The subclasses
    // that skip return before calling this, so nothing is attached in a skipped test.
    void SetUp() override { plugin_.attach(pair_.host()); }

    engine::MessengerPair pair_;
    host::SecureStorePlugin plugin_;
    platform::SecureStore store_{pair_.app()};
};

class SecureStoreWithService : public SecureStoreTest {
protected:
    void SetUp() override
    {
        // Runs only with a session bus and when the run does not expect the service to be absent.
        // GTEST_SKIP returns from SetUp, so the base SetUp below is not reached.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
            qEnvironmentVariableIsSet("DRAVIKS_EXPECT_NO_SECRET_SERVICE"))
            GTEST_SKIP() << "no session bus with a Secret Service (scripts/test starts one)";
        SecureStoreTest::SetUp();
    }
};

TEST_F(SecureStoreWithService, WritesReadsReplacesAndDeletes)
{
    // A random 128-bit id in the key keeps it apart from items left by other tests or runs, so the
    // first read can expect nothing.
    const QString key = QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::Id128);
    EXPECT_EQ(testsupport::awaitTask(store_.read(key)), std::nullopt);
    testsupport::awaitTask(store_.write(key, QStringLiteral("first")));
    // The second write replaces the first, and its non-ASCII character must come back unchanged.
    testsupport::awaitTask(store_.write(key, QStringLiteral("sécond")));
    EXPECT_EQ(testsupport::awaitTask(store_.read(key)), QStringLiteral("sécond"));
    testsupport::awaitTask(store_.remove(key));
    EXPECT_EQ(testsupport::awaitTask(store_.read(key)), std::nullopt);
    // Removing a key that is already gone must complete, because awaitTask would rethrow any
    // failure.
    testsupport::awaitTask(store_.remove(key));
}

// Calls made at once are carried out in the order they were made: a read after a write
// finds what was written, however the calls' answers come back.
TEST_F(SecureStoreWithService, CallsMadeAtOnceAreCarriedOutInTheOrderTheyWereMade)
{
    const QString key = QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::Id128);
    // All five calls are made before any is awaited, so the order under test is the order of the
    // calls, not of the awaits.
    QCoro::Task<> first = store_.write(key, QStringLiteral("first"));
    QCoro::Task<> second = store_.write(key, QStringLiteral("second"));
    QCoro::Task<std::optional<QString>> read = store_.read(key);
    QCoro::Task<> removal = store_.remove(key);
    QCoro::Task<std::optional<QString>> readAfterRemoval = store_.read(key);
    testsupport::awaitTask(std::move(first));
    testsupport::awaitTask(std::move(second));
    // This read was made after both writes, so it must see "second" even if an earlier answer
    // comes back late.
    EXPECT_EQ(testsupport::awaitTask(std::move(read)), QStringLiteral("second"));
    testsupport::awaitTask(std::move(removal));
    EXPECT_EQ(testsupport::awaitTask(std::move(readAfterRemoval)), std::nullopt);
}

// One call reads several keys: each value in its key's place, null where a key has none, and
// after the writes and removals made before it.
TEST_F(SecureStoreWithService, ReadsSeveralKeysAtOnceAfterTheCallsMadeBeforeIt)
{
    // Each call gives a new key, as in the test above.
    const auto uniqueKey = [] { return QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::Id128); };
    const QString token = uniqueKey();
    const QString issuer = uniqueKey();
    const QString absent = uniqueKey();
    QCoro::Task<> tokenWrite = store_.write(token, QStringLiteral("tökén"));
    QCoro::Task<> issuerWrite = store_.write(issuer, QStringLiteral("http://127.0.0.1:8787"));
    // Values come back in the order the keys were asked for, not the order they were written:
    // issuer, then null for absent, then token.
    QCoro::Task<QList<std::optional<QString>>> read = store_.readEach({issuer, absent, token});
    QCoro::Task<> removal = store_.remove(token);
    // The removal of token was made before this read, so token's place is null while issuer still
    // has its value.
    QCoro::Task<QList<std::optional<QString>>> readAfterRemoval = store_.readEach({token, issuer});
    testsupport::awaitTask(std::move(tokenWrite));
    testsupport::awaitTask(std::move(issuerWrite));
    EXPECT_EQ(testsupport::awaitTask(std::move(read)),
              (QList<std::optional<QString>>{QStringLiteral("http://127.0.0.1:8787"), std::nullopt,
                                             QStringLiteral("tökén")}));
    testsupport::awaitTask(std::move(removal));
    EXPECT_EQ(testsupport::awaitTask(std::move(readAfterRemoval)),
              (QList<std::optional<QString>>{std::nullopt, QStringLiteral("http://127.0.0.1:8787")}));
    // Only issuer is left to clean up, since token was removed above.
    testsupport::awaitTask(store_.remove(issuer));
}

// Reads made while the store is busy are answered each with its own keys' values in its keys'
// order, also where they share keys; a write among them parts the reads before it from those
// after it.
TEST_F(SecureStoreWithService, ReadsMadeAtOnceEachGetTheirOwnKeys)
{
    const auto uniqueKey = [] { return QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::Id128); };
    const QString a = uniqueKey();
    const QString b = uniqueKey();
    const QString absent = uniqueKey();
    // b is written and awaited before the burst below, so every read made before the change sees
    // "B".
    testsupport::awaitTask(store_.write(b, QStringLiteral("B")));
    // Keeps the store busy while the calls below are made.
    QCoro::Task<> busy = store_.write(a, QStringLiteral("A"));
    // This read is made while the write of a is outstanding and must still see "A" in a's place,
    // after "B".
    QCoro::Task<QList<std::optional<QString>>> both = store_.readEach({b, a});
    QCoro::Task<std::optional<QString>> one = store_.read(a);
    // The shared key b gets its value in this read's own second place, and absent gets null in the
    // first.
    QCoro::Task<QList<std::optional<QString>>> withAbsent = store_.readEach({absent, b});
    // This write splits the reads: the three made before it see "B", and the two made after it see
    // "B2".
    QCoro::Task<> change = store_.write(b, QStringLiteral("B2"));
    QCoro::Task<std::optional<QString>> afterChange = store_.read(b);
    // A key asked for twice gets its value in each place it was asked for: A, B2, A.
    QCoro::Task<QList<std::optional<QString>>> again = store_.readEach({a, b, a});
    testsupport::awaitTask(std::move(busy));
    EXPECT_EQ(testsupport::awaitTask(std::move(both)),
              (QList<std::optional<QString>>{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(testsupport::awaitTask(std::move(one)), QStringLiteral("A"));
    EXPECT_EQ(testsupport::awaitTask(std::move(withAbsent)),
              (QList<std::optional<QString>>{std::nullopt, QStringLiteral("B")}));
    testsupport::awaitTask(std::move(change));
    EXPECT_EQ(testsupport::awaitTask(std::move(afterChange)), QStringLiteral("B2"));
    EXPECT_EQ(testsupport::awaitTask(std::move(again)),
              (QList<std::optional<QString>>{QStringLiteral("A"), QStringLiteral("B2"), QStringLiteral("A")}));
    // absent was never written, so only a and b are removed.
    for (const QString& written : {a, b})
        testsupport::awaitTask(store_.remove(written));
}

// Each read finds what the store holds then, whatever became of the items the read before it
// found: changed in place, removed, removed and made anew, or their place taken by another key.
TEST_F(SecureStoreWithService, EachReadFindsWhatTheStoreHoldsThen)
{
    const auto uniqueKey = [] { return QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::Id128); };
    // between runs between the two reads of a case, and is given the case's key and the unused
    // other key. expected is what key should read afterwards.
    struct Case {
        const char* name;
        std::function<void(const QString& key, const QString& other)> between;
        std::optional<QString> expected;
    };
    const QList<Case> cases{
        {"unchanged", [](const QString&, const QString&) {}, QStringLiteral("first")},
        {"changed in place",
         [&](const QString& key, const QString&) {
             testsupport::awaitTask(store_.write(key, QStringLiteral("second")));
         },
         QStringLiteral("second")},
        {"removed", [&](const QString& key, const QString&) { testsupport::awaitTask(store_.remove(key)); },
         std::nullopt},
        {"removed and made anew",
         [&](const QString& key, const QString&) {
             testsupport::awaitTask(store_.remove(key));
             testsupport::awaitTask(store_.write(key, QStringLiteral("anew")));
         },
         QStringLiteral("anew")},
        {"removed, then another key written",
         [&](const QString& key, const QString& other) {
             testsupport::awaitTask(store_.remove(key));
             // The other key is written after key is removed, so key must still read as null and
             // must not pick up another key's item.
             testsupport::awaitTask(store_.write(other, QStringLiteral("another's")));
         },
         std::nullopt},
    };
    // Every case takes fresh keys, so one case's leftovers cannot change another's reads.
    for (const Case& c : cases) {
        // Failures in this iteration are labelled with the case name.
        SCOPED_TRACE(c.name);
        const QString key = uniqueKey();
        const QString kept = uniqueKey();
        const QString other = uniqueKey();
        testsupport::awaitTask(store_.write(key, QStringLiteral("first")));
        testsupport::awaitTask(store_.write(kept, QStringLiteral("kept")));
        // This first read takes in key and kept before the change made by between.
        EXPECT_EQ(testsupport::awaitTask(store_.readEach({key, kept})),
                  (QList<std::optional<QString>>{QStringLiteral("first"), QStringLiteral("kept")}));
        c.between(key, other);
        // kept is never touched, so only key's place follows the case; a read of several keys must
        // agree with the single read below.
        EXPECT_EQ(testsupport::awaitTask(store_.readEach({key, kept})),
                  (QList<std::optional<QString>>{c.expected, QStringLiteral("kept")}));
        EXPECT_EQ(testsupport::awaitTask(store_.read(key)), c.expected);
        // other is removed too, even in cases that never wrote it, because removing an absent key
        // completes.
        for (const QString& written : {key, kept, other})
            testsupport::awaitTask(store_.remove(written));
    }
}

// Runs only when the environment says no Secret Service is reachable, so the with-service and
// without-service fixtures never both run in one process.
class SecureStoreWithoutService : public SecureStoreTest {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("DRAVIKS_EXPECT_NO_SECRET_SERVICE"))
            GTEST_SKIP() << "runs as its own test with an unreachable session bus";
        SecureStoreTest::SetUp();
    }
};

TEST_F(SecureStoreWithoutService, EveryOperationIsAPlatformFailureWithAClearText)
{
    try {
        // The read must throw. If it returns instead, FAIL records the failure and the catch is
        // skipped.
        testsupport::awaitTask(store_.read(QStringLiteral("auth_token")));
        FAIL() << "read succeeded without a Secret Service";
    } catch (const core::PlatformFailure& failure) {
        // The failure must carry the code "secure-store-unavailable" and a message that names the
        // Secret Service.
        EXPECT_EQ(failure.code(), "secure-store-unavailable");
        EXPECT_NE(failure.message().find("Secret Service"), std::string::npos);
    }
    try {
        testsupport::awaitTask(store_.readEach({QStringLiteral("auth_token"), QStringLiteral("auth_token_server")}));
        FAIL() << "a read of several keys succeeded without a Secret Service";
    } catch (const core::PlatformFailure& failure) {
        EXPECT_EQ(failure.code(), "secure-store-unavailable");
    }
    // Reads made at once fail each, whether or not they are read together.
    QCoro::Task<std::optional<QString>> first = store_.read(QStringLiteral("auth_token"));
    // Both calls are made before either is awaited, so the second is started while the first is
    // still pending.
    QCoro::Task<QList<std::optional<QString>>> second = store_.readEach({QStringLiteral("auth_token_server")});
    EXPECT_THROW(testsupport::awaitTask(std::move(first)), core::PlatformFailure);
    EXPECT_THROW(testsupport::awaitTask(std::move(second)), core::PlatformFailure);
    // Writes and removals fail in the same way as reads.
    EXPECT_THROW(testsupport::awaitTask(store_.write(QStringLiteral("k"), QStringLiteral("v"))), core::PlatformFailure);
    EXPECT_THROW(testsupport::awaitTask(store_.remove(QStringLiteral("k"))), core::PlatformFailure);
}

} // namespace
