#include "await_task.h"
#include "fake_platform/fake_platform.h"

#include "core/services/debug_log_service.h"
#include "core/services/default_server_url.h"
#include "core/services/favorites_service.h"
#include "core/services/settings_service.h"
#include "core/services/tutorial_service.h"
#include "core/utils/free_off_thread.h"
#include "failure/failure.h"
#include "platform/platform_messenger.h"
#include "preferences_plugin.h"

#include <QCborArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

using namespace core;
using platform::ConnectivityResult;
using testsupport::awaitTask;

namespace {

class LocalServices : public ::testing::Test {
protected:
    void SetUp() override { FavoritesService::clearCacheForTesting(); }
    void TearDown() override { FavoritesService::clearCacheForTesting(); }

    std::optional<QString> storedServerUrl() const
    {
        const auto value = platform.preferences.value(QStringLiteral("server_url"));
        return value ? std::optional<QString>(value->toString()) : std::nullopt;
    }

    testsupport::FakePlatform platform;
};

// What setServerUrl stores for a typed text.
struct StoreCase {
    const char* typed;
    const char* stored; // nullptr: the default server URL
};

class ServerUrlNormalisation : public LocalServices, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(ServerUrlNormalisation, StoresTheNormalisedText)
{
    const StoreCase& c = GetParam();
    awaitTask(SettingsService::setServerUrl(QString::fromUtf8(c.typed)));
    const QString expected = c.stored ? QString::fromUtf8(c.stored) : defaultServerUrl();
    EXPECT_EQ(storedServerUrl(), expected);
    EXPECT_EQ(awaitTask(SettingsService::getStoredServerUrl()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ServerUrlNormalisation,
    ::testing::Values(StoreCase{"192.168.1.20:8080", "http://192.168.1.20:8080"},
                      StoreCase{"203.0.113.7/api", "https://203.0.113.7/api"},
                      StoreCase{"  https://example.org/base  ", "https://example.org/base"},
                      // Locality is decided on the host: a port leaves it as it is.
                      StoreCase{"127.0.0.1:8787", "http://127.0.0.1:8787"},
                      StoreCase{"localhost:3000", "http://localhost:3000"},
                      StoreCase{"192.168.1.10:80", "http://192.168.1.10:80"},
                      StoreCase{"example.com:8443", "https://example.com:8443"},
                      StoreCase{"example.com", "https://example.com"}, StoreCase{"localhost", "http://localhost"},
                      StoreCase{"LocalHost", "http://LocalHost"}, StoreCase{"10.0.0.5:3000", "http://10.0.0.5:3000"},
                      StoreCase{"172.16", "http://172.16"}, StoreCase{"172.31.4.4/x", "http://172.31.4.4/x"},
                      StoreCase{"172.32.0.5", "https://172.32.0.5"}, StoreCase{"172.abc.0.1", "https://172.abc.0.1"},
                      StoreCase{"HTTP://x.org", "https://HTTP://x.org"}, StoreCase{"   ", nullptr},
                      StoreCase{"", nullptr}));

// Which URL is effective for a stored URL and the current links.
struct EffectiveCase {
    const char* name;
    const char* stored; // nullptr: nothing stored
    QList<ConnectivityResult> links;
    bool usesDefault;
};

class EffectiveServerUrl : public LocalServices, public ::testing::WithParamInterface<EffectiveCase> {};

TEST_P(EffectiveServerUrl, FallsBackToTheCloudOnlyForALocalServerWithoutALocalLink)
{
    const EffectiveCase& c = GetParam();
    if (c.stored)
        platform.preferences.setValue(QStringLiteral("server_url"), QString::fromUtf8(c.stored));
    const QString effective = awaitTask(SettingsService::getServerUrl(c.links));
    EXPECT_EQ(effective, c.usesDefault ? defaultServerUrl() : QString::fromUtf8(c.stored));
    // The stored value is never changed by the decision.
    EXPECT_EQ(storedServerUrl(), c.stored ? std::optional<QString>(QString::fromUtf8(c.stored)) : std::nullopt);
    EXPECT_EQ(platform.connectivity.checkCount(), 0) << "the override replaces the connectivity query";
}

INSTANTIATE_TEST_SUITE_P(
    Links, EffectiveServerUrl,
    ::testing::Values(
        EffectiveCase{"nothing_stored", nullptr, {ConnectivityResult::wifi}, true},
        EffectiveCase{"private_on_mobile", "http://192.168.1.20:8080", {ConnectivityResult::mobile}, true},
        EffectiveCase{"private_without_link", "http://192.168.1.20:8080", {ConnectivityResult::none}, true},
        EffectiveCase{"private_on_wifi", "http://192.168.1.20:8080", {ConnectivityResult::wifi}, false},
        EffectiveCase{"private_on_ethernet_and_vpn",
                      "http://10.1.2.3",
                      {ConnectivityResult::vpn, ConnectivityResult::ethernet},
                      false},
        EffectiveCase{"range_172_20_on_mobile", "http://172.20.0.5", {ConnectivityResult::mobile}, true},
        EffectiveCase{"range_172_32_on_mobile", "http://172.32.0.5", {ConnectivityResult::mobile}, false},
        EffectiveCase{"localhost_on_mobile", "http://localhost:3000", {ConnectivityResult::mobile}, true},
        EffectiveCase{"public_without_link", "https://api.example.org", {ConnectivityResult::none}, false}),
    [](const ::testing::TestParamInfo<EffectiveCase>& info) { return std::string(info.param.name); });

TEST_F(LocalServices, EffectiveUrlAsksForTheLinksWithoutAnOverrideAndLogsTheFallback)
{
    platform.preferences.setValue(QStringLiteral("server_url"), QStringLiteral("http://192.168.1.20:8080"));
    platform.connectivity.setKinds({QStringLiteral("mobile"), QStringLiteral("bluetooth")});
    QSignalSpy entries(&DebugLogService::instance(), &DebugLogService::entryAdded);

    EXPECT_EQ(awaitTask(SettingsService::getServerUrl()), defaultServerUrl());
    EXPECT_EQ(platform.connectivity.checkCount(), 1);
    ASSERT_EQ(entries.count(), 1);
    EXPECT_EQ(entries[0][0].value<DebugLogEntry>().message,
              QStringLiteral("Detected mobile, bluetooth connection. Local server \"http://192.168.1.20:8080\" is not "
                             "reachable – falling back to default cloud URL."));

    platform.connectivity.setKinds({QStringLiteral("wifi")});
    EXPECT_EQ(awaitTask(SettingsService::getServerUrl()), QStringLiteral("http://192.168.1.20:8080"));
}

TEST_F(LocalServices, PreferenceFailuresReachTheCaller)
{
    platform.preferences.failWith(testsupport::FakeFailure{QStringLiteral("io"), QStringLiteral("disk gone")});
    EXPECT_TRUE(testsupport::isKind<PlatformFailure>(testsupport::failureOf(SettingsService::getServerUrl())));
    EXPECT_TRUE(testsupport::isKind<PlatformFailure>(testsupport::failureOf(FavoritesService::toggleFavorite("d1"))));
}

TEST_F(LocalServices, AFavouriteThatCouldNotBeStoredIsNotShownAsOne)
{
    platform.preferences.setValue(QStringLiteral("favorite_devices"), QCborArray{QStringLiteral("a")});
    EXPECT_EQ(awaitTask(FavoritesService::getFavoriteDeviceIds()), QStringList{"a"});

    platform.preferences.failWith(
        testsupport::FakeFailure{QStringLiteral("preferences-unavailable"), QStringLiteral("disk full")});
    EXPECT_TRUE(testsupport::isKind<PlatformFailure>(testsupport::failureOf(FavoritesService::toggleFavorite("c"))));
    platform.preferences.failWith(std::nullopt);

    EXPECT_EQ(awaitTask(FavoritesService::getFavoriteDeviceIds()), QStringList{"a"});
    EXPECT_FALSE(awaitTask(FavoritesService::getFavoriteDeviceIdsSet()).contains(QStringLiteral("c")));
}

TEST_F(LocalServices, ToggleFavoriteTwiceRestoresTheStoredList)
{
    platform.preferences.setValue(QStringLiteral("favorite_devices"),
                                  QCborArray{QStringLiteral("a"), QStringLiteral("b")});

    EXPECT_TRUE(awaitTask(FavoritesService::toggleFavorite(QStringLiteral("c"))));
    EXPECT_EQ(awaitTask(FavoritesService::getFavoriteDeviceIds()), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(awaitTask(FavoritesService::getFavoriteDeviceIdsSet()).contains(QStringLiteral("c")));

    EXPECT_FALSE(awaitTask(FavoritesService::toggleFavorite(QStringLiteral("c"))));
    EXPECT_EQ(platform.preferences.value(QStringLiteral("favorite_devices"))->toArray().toVariantList(),
              (QVariantList{"a", "b"}));
    EXPECT_FALSE(awaitTask(FavoritesService::getFavoriteDeviceIdsSet()).contains(QStringLiteral("c")));
}

TEST_F(LocalServices, FavouritesAreReadOnceAndRereadAfterARemoval)
{
    platform.preferences.setValue(QStringLiteral("favorite_devices"), QCborArray{QStringLiteral("a")});
    EXPECT_EQ(awaitTask(FavoritesService::getFavoriteDeviceIds()), QStringList{"a"});

    // A change behind the service's back is not seen while the cache holds...
    platform.preferences.setValue(QStringLiteral("favorite_devices"),
                                  QCborArray{QStringLiteral("a"), QStringLiteral("x")});
    EXPECT_EQ(awaitTask(FavoritesService::getFavoriteDeviceIds()), QStringList{"a"});
    // ...and is after a removal dropped it; the removal takes out only its own id.
    EXPECT_FALSE(awaitTask(FavoritesService::toggleFavorite(QStringLiteral("a"))));
    EXPECT_EQ(awaitTask(FavoritesService::getFavoriteDeviceIds()), QStringList{"x"});
}

TEST_F(LocalServices, OverlappingTogglesKeepBothIds)
{
    QCoro::Task<bool> first = FavoritesService::toggleFavorite(QStringLiteral("d1"));
    QCoro::Task<bool> second = FavoritesService::toggleFavorite(QStringLiteral("d2"));
    EXPECT_TRUE(awaitTask(std::move(first)));
    EXPECT_TRUE(awaitTask(std::move(second)));
    EXPECT_EQ(platform.preferences.value(QStringLiteral("favorite_devices"))->toArray().toVariantList(),
              (QVariantList{"d1", "d2"}));
}

// Another copy of the program on the same home folder changes the favourites after this one
// has read them: this copy's change keeps the other's, in the real store's file.
struct OtherCopyCase {
    const char* name;
    QStringList readHere;      // the favourites when this copy read them
    QStringList storedByOther; // what the other copy left in the file afterwards
    const char* toggled;
    bool nowFavourite;
    QStringList stored;
};

void PrintTo(const OtherCopyCase& c, std::ostream* out) { *out << c.name; }

class FavouritesBesideAnotherCopy : public ::testing::TestWithParam<OtherCopyCase> {
protected:
    void SetUp() override
    {
        FavoritesService::clearCacheForTesting();
        plugin_.attach(pair_.host());
        platform::setMessenger(&pair_.app());
    }
    void TearDown() override
    {
        platform::setMessenger(nullptr);
        FavoritesService::clearCacheForTesting();
    }

    void storeAsTheOtherCopy(const QStringList& ids)
    {
        ASSERT_FALSE(
            host::PreferencesFile(path()).set(QStringLiteral("favorite_devices"), QCborArray::fromStringList(ids)));
    }
    QCborValue storedList()
    {
        return host::PreferencesFile(path()).get(QStringLiteral("favorite_devices"), std::nullopt).value;
    }
    QString path() const { return dir_.filePath(QStringLiteral("preferences.json")); }

    QTemporaryDir dir_;
    engine::MessengerPair pair_;
    host::PreferencesPlugin plugin_{path()};
};

TEST_P(FavouritesBesideAnotherCopy, AChangeKeepsWhatTheOtherCopyStored)
{
    const OtherCopyCase& c = GetParam();
    storeAsTheOtherCopy(c.readHere);
    EXPECT_EQ(awaitTask(FavoritesService::getFavoriteDeviceIds()), c.readHere);
    storeAsTheOtherCopy(c.storedByOther);

    EXPECT_EQ(awaitTask(FavoritesService::toggleFavorite(QString::fromLatin1(c.toggled))), c.nowFavourite);
    EXPECT_EQ(storedList(), QCborValue(QCborArray::fromStringList(c.stored)));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FavouritesBesideAnotherCopy,
    ::testing::Values(OtherCopyCase{"AddAfterTheOtherAdded", {"a"}, {"a", "x"}, "c", true, {"a", "x", "c"}},
                      OtherCopyCase{"RemoveAfterTheOtherAdded", {"a"}, {"a", "x"}, "a", false, {"x"}},
                      OtherCopyCase{"AddAfterTheOtherRemoved", {"a", "b"}, {"a"}, "c", true, {"a", "c"}},
                      OtherCopyCase{"AddWhatTheOtherAddedToo", {"a"}, {"a", "c"}, "c", true, {"a", "c"}},
                      OtherCopyCase{"RemoveAfterTheOtherRemovedAnother", {"a", "b"}, {"b"}, "b", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalServices, OwnerTutorialFlag)
{
    EXPECT_TRUE(awaitTask(TutorialService::shouldShowOwnerTutorial()));
    awaitTask(TutorialService::setOwnerTutorialCompleted(true));
    EXPECT_EQ(platform.preferences.value(QStringLiteral("owner_tutorial_completed")), QCborValue(true));
    EXPECT_TRUE(awaitTask(TutorialService::isOwnerTutorialCompleted()));
    EXPECT_FALSE(awaitTask(TutorialService::shouldShowOwnerTutorial()));
    awaitTask(TutorialService::resetOwnerTutorial());
    EXPECT_TRUE(awaitTask(TutorialService::shouldShowOwnerTutorial()));
}

TEST(DebugLog, KeepsEntriesInOrderUpToItsBoundAndBroadcastsEach)
{
    DebugLogService& log = DebugLogService::instance();
    QSignalSpy spy(&log, &DebugLogService::entryAdded);
    const QDateTime before = QDateTime::currentDateTime();
    for (int i = 0; i < DebugLogService::kMaxEntries + 5; ++i)
        log.log(QStringLiteral("entry %1").arg(i));
    EXPECT_EQ(spy.count(), DebugLogService::kMaxEntries + 5);
    ASSERT_EQ(log.entries().size(), DebugLogService::kMaxEntries);
    EXPECT_EQ(log.entries().first().message, QStringLiteral("entry 5"));
    EXPECT_EQ(log.entries().last().message, QStringLiteral("entry %1").arg(DebugLogService::kMaxEntries + 4));
    EXPECT_GE(log.entries().last().timestamp, before);
}

// A screen's records handed over to be freed are freed on a pool thread, not on the UI thread.
TEST(FreeOffThread, FreesTheValueOnAPoolThread)
{
    struct NotesWhereFreed {
        std::shared_ptr<std::atomic<QThread*>> freedOn;
        explicit NotesWhereFreed(std::shared_ptr<std::atomic<QThread*>> where) : freedOn(std::move(where)) {}
        NotesWhereFreed(NotesWhereFreed&&) = default;
        ~NotesWhereFreed()
        {
            if (freedOn)
                freedOn->store(QThread::currentThread());
        }
    };
    auto freedOn = std::make_shared<std::atomic<QThread*>>(nullptr);
    core::freeOffThread(NotesWhereFreed{freedOn});
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
    EXPECT_NE(freedOn->load(), nullptr);
    EXPECT_NE(freedOn->load(), QThread::currentThread());
}

} // namespace
