/*
 * Tests platform::Preferences end to end against the real host plugin, which keeps the settings in
 * one JSON file in a temporary folder; some tests use host::PreferencesFile directly. The
 * fixture's start() rebuilds the channel, plugin and client on the same path to act as a restart,
 * so values read afterwards can only come from the file. The cases cover values kept across
 * restarts and owner-only permissions. They also cover damaged or wrongly shaped files, refused
 * until startFresh moves them aside, plus interrupted and concurrent writes and a full disk that
 * must leave the old file byte for byte.
 */
#include "failure/failure.h"
#include "platform/preferences.h"
#include "preferences_plugin.h"

#include "await_task.h"
#include "full_disk.h"
#include <QCborArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <thread>

namespace {

// A path that can't be opened yields empty bytes, which the tests compare like any other content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A failed ASSERT here ends only this helper, not the calling test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The real plug-in on a file in a temporary folder, behind the channel App uses.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    void start()
    {
        // Each call replaces all three in dependency order: the plugin needs the new pair's host
        // end, and the client needs its app end. Only the file on disk carries over.
        pair_ = std::make_unique<engine::MessengerPair>();
        plugin_ = std::make_unique<host::PreferencesPlugin>(path());
        plugin_->attach(pair_->host());
        prefs_ = std::make_unique<platform::Preferences>(pair_->app());
    }

    QString path() const { return dir_.filePath(QStringLiteral("preferences.json")); }

    // Declared first, so it is destroyed last, after the plugin that writes into it.
    QTemporaryDir dir_;
    std::unique_ptr<engine::MessengerPair> pair_;
    std::unique_ptr<host::PreferencesPlugin> plugin_;
    std::unique_ptr<platform::Preferences> prefs_;
};

TEST_F(PreferencesTest, KeepsEveryKindOfValueAcrossRestarts)
{
    testsupport::awaitTask(prefs_->setString(QStringLiteral("server_url"), QStringLiteral("http://10.0.0.5:3000")));
    testsupport::awaitTask(prefs_->setInt(QStringLiteral("user_role"), 3));
    testsupport::awaitTask(prefs_->setBool(QStringLiteral("owner_tutorial_completed"), true));
    testsupport::awaitTask(
        prefs_->setStringList(QStringLiteral("favorite_devices"), {QStringLiteral("a"), QStringLiteral("b")}));

    // Acts as a restart: the reads below can only come from the file.
    start();
    EXPECT_EQ(testsupport::awaitTask(prefs_->getString(QStringLiteral("server_url"))),
              QStringLiteral("http://10.0.0.5:3000"));
    EXPECT_EQ(testsupport::awaitTask(prefs_->getInt(QStringLiteral("user_role"))), 3);
    EXPECT_EQ(testsupport::awaitTask(prefs_->getBool(QStringLiteral("owner_tutorial_completed"))), true);
    EXPECT_EQ(testsupport::awaitTask(prefs_->getStringList(QStringLiteral("favorite_devices"))),
              QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    // An absent key reads as no value, not as an empty string.
    EXPECT_EQ(testsupport::awaitTask(prefs_->getString(QStringLiteral("missing"))), std::nullopt);
}

TEST_F(PreferencesTest, RemovesAKey)
{
    testsupport::awaitTask(prefs_->setString(QStringLiteral("user_id"), QStringLiteral("u1")));
    testsupport::awaitTask(prefs_->remove(QStringLiteral("user_id")));
    // Removing a key that was never set goes through like any other removal.
    testsupport::awaitTask(prefs_->remove(QStringLiteral("never_there")));
    start();
    EXPECT_EQ(testsupport::awaitTask(prefs_->getString(QStringLiteral("user_id"))), std::nullopt);
}

TEST_F(PreferencesTest, IsWrittenForItsOwnerOnly)
{
    // Left readable by all by an earlier version or by hand: the next change closes it.
    writeAll(path(), "{}");
    // Readable by others, 0604, before the change.
    QFile(path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    testsupport::awaitTask(prefs_->setString(QStringLiteral("server_url"), QStringLiteral("http://user:pw@10.0.0.5")));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &status), 0);
    // Only the permission bits are compared, expecting read and write for the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// A value stored as one type and read as another: a file of the wrong shape, offered a fresh
// start like any damaged file, and kept beside the new one as it was.
struct WrongShape {
    const char* name;
    QByteArray bytes;
    // Type-erased reader, so one table can hold getters with different result types.
    std::function<QCoro::Task<>(const platform::Preferences&)> read;
};

// Names the case in gtest output instead of dumping its bytes.
void PrintTo(const WrongShape& shape, std::ostream* out) { *out << shape.name; }

template <typename Read>
std::function<QCoro::Task<>(const platform::Preferences&)> reading(Read read)
{
    // Awaits the getter and drops its value, so only whether it fails matters.
    return [read](const platform::Preferences& prefs) -> QCoro::Task<> { co_await read(prefs); };
}

class WrongShapes : public PreferencesTest, public ::testing::WithParamInterface<WrongShape> {};

TEST_P(WrongShapes, AreReportedAsDamagedAndMovedAsideOnAFreshStart)
{
    writeAll(path(), GetParam().bytes);
    start();
    const auto failure = testsupport::failureOf(GetParam().read(*prefs_));
    EXPECT_TRUE(platform::isSettingsFileDamaged(failure)) << testsupport::textOf(failure);
    // A failed read leaves the file untouched.
    EXPECT_EQ(readAll(path()), GetParam().bytes);

    // startFresh returns the path the old file was moved to, and the settings then start empty.
    const QString keptAs = testsupport::awaitTask(prefs_->startFresh());
    EXPECT_EQ(readAll(keptAs), GetParam().bytes);
    EXPECT_EQ(testsupport::awaitTask(prefs_->getString(QStringLiteral("server_url"))), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WrongShapes,
                         ::testing::Values(WrongShape{"NumberForText", QByteArray("{\"server_url\":5}"),
                                                      reading([](const platform::Preferences& p) {
                                                          return p.getString(QStringLiteral("server_url"));
                                                      })},
                                           WrongShape{"TextForNumber", QByteArray("{\"user_role\":\"3\"}"),
                                                      reading([](const platform::Preferences& p) {
                                                          return p.getInt(QStringLiteral("user_role"));
                                                      })},
                                           WrongShape{"TextForList", QByteArray("{\"favorite_devices\":\"a\"}"),
                                                      reading([](const platform::Preferences& p) {
                                                          return p.getStringList(QStringLiteral("favorite_devices"));
                                                      })},
                                           WrongShape{"NumberForFlag", QByteArray("{\"owner_tutorial_completed\":1}"),
                                                      reading([](const platform::Preferences& p) {
                                                          return p.getBool(QStringLiteral("owner_tutorial_completed"));
                                                      })}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Damage {
    const char* name;
    QByteArray bytes; // the file's content; a folder in its place when null
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedPreferences : public PreferencesTest, public ::testing::WithParamInterface<Damage> {
protected:
    void SetUp() override
    {
        // The damage goes in place before the base SetUp, so the plugin starts on it. A default
        // QByteArray is null while one built from "" is not, which is how the Folder case is told
        // apart.
        if (GetParam().bytes.isNull())
            ASSERT_TRUE(QDir().mkpath(path()));
        else
            writeAll(path(), GetParam().bytes);
        PreferencesTest::SetUp();
    }

    // What is in place of the file: its bytes, or "<folder>".
    static QByteArray contentAt(const QString& at)
    {
        return QFileInfo(at).isDir() ? QByteArray("<folder>") : readAll(at);
    }
    // Matches what contentAt reports for the same damage.
    QByteArray damagedContent() const { return GetParam().bytes.isNull() ? QByteArray("<folder>") : GetParam().bytes; }
    QStringList keptNames() const
    {
        // Kept copies are found by their name pattern beside the file.
        return QDir(dir_.path()).entryList({QStringLiteral("preferences.json.damaged-*")});
    }
};

TEST_P(DamagedPreferences, IsReportedAsDamagedAndNeverOverwritten)
{
    const auto failure = testsupport::failureOf(prefs_->getString(QStringLiteral("server_url")));
    EXPECT_TRUE(platform::isSettingsFileDamaged(failure)) << testsupport::textOf(failure);
    EXPECT_TRUE(platform::isSettingsFileDamaged(
        testsupport::failureOf(prefs_->setString(QStringLiteral("server_url"), QStringLiteral("y")))));
    EXPECT_TRUE(platform::isSettingsFileDamaged(testsupport::failureOf(prefs_->remove(QStringLiteral("server_url")))));
    // Failed get, set and remove calls all leave the damage as it was, and no copy is made before
    // startFresh.
    EXPECT_EQ(contentAt(path()), damagedContent());
    EXPECT_TRUE(keptNames().isEmpty());
}

TEST_P(DamagedPreferences, FreshSettingsKeepTheDamagedFileBesideTheNewOne)
{
    const QString keptAs = testsupport::awaitTask(prefs_->startFresh());

    ASSERT_EQ(keptNames().size(), 1);
    EXPECT_EQ(QFileInfo(keptAs).fileName(), keptNames().first());
    // The kept name is the file's name plus .damaged- and two digit groups, eight then six.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^preferences\\.json\\.damaged-\\d{8}-\\d{6}$"))
                    .match(keptNames().first())
                    .hasMatch());
    EXPECT_EQ(contentAt(keptAs), damagedContent());
    // The new file is an empty JSON object.
    EXPECT_EQ(readAll(path()).trimmed(), QByteArray("{\n}"));

    testsupport::awaitTask(prefs_->setString(QStringLiteral("server_url"), QStringLiteral("http://fresh")));
    start();
    EXPECT_EQ(testsupport::awaitTask(prefs_->getString(QStringLiteral("server_url"))), QStringLiteral("http://fresh"));
    // A second fresh start finds nothing damaged and moves nothing.
    EXPECT_EQ(testsupport::awaitTask(prefs_->startFresh()), QString());
    EXPECT_EQ(keptNames().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedPreferences,
                         ::testing::Values(Damage{"Truncated", QByteArray("{\"server_url\": \"http://x")},
                                           Damage{"Binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
                                           Damage{"NotAnObject", QByteArray("[1, 2]")},
                                           Damage{"WrongTypes",
                                                  QByteArray("{\"user_role\": 2.5, \"favorite_devices\": [1]}")},
                                           Damage{"Folder", QByteArray()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, TwoFreshStartsInOneSecondKeepBothDamagedFiles)
{
    // Two damaged files moved aside in quick succession must both be kept under distinct names.
    for (const char* bytes : {"{", "["}) {
        writeAll(path(), bytes);
        start();
        testsupport::awaitTask(prefs_->startFresh());
    }
    const QStringList kept =
        QDir(dir_.path()).entryList({QStringLiteral("preferences.json.damaged-*")}, QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 2);
    QStringList contents;
    for (const QString& name : kept)
        contents.append(QString::fromLatin1(readAll(dir_.filePath(name))));
    // Which name holds which content is not fixed, so the contents are sorted before comparing.
    contents.sort();
    EXPECT_EQ(contents, (QStringList{QStringLiteral("["), QStringLiteral("{")}));
}

TEST_F(PreferencesTest, AWriteInterruptedBeforeTheRenameLosesNothing)
{
    testsupport::awaitTask(prefs_->setString(QStringLiteral("server_url"), QStringLiteral("http://kept")));
    const QByteArray before = readAll(path());
    // What a crash in the middle of a later write leaves: a partial file beside the real one.
    writeAll(path() + QStringLiteral(".tmp123"), QByteArray("{\"server_url\": \"http://ha"));

    start();
    EXPECT_EQ(testsupport::awaitTask(prefs_->getString(QStringLiteral("server_url"))), QStringLiteral("http://kept"));
    // The leftover temporary file is ignored on start, and the real file is untouched.
    EXPECT_EQ(readAll(path()), before);
    // A later write still succeeds with the leftover beside it.
    testsupport::awaitTask(prefs_->setString(QStringLiteral("server_url"), QStringLiteral("http://next")));
    start();
    EXPECT_EQ(testsupport::awaitTask(prefs_->getString(QStringLiteral("server_url"))), QStringLiteral("http://next"));
}

// Two copies of the program on one home folder: each change re-reads the file, so neither
// undoes the other's.
TEST_F(PreferencesTest, TwoCopiesKeepEachOthersChanges)
{
    engine::MessengerPair otherPair;
    host::PreferencesPlugin otherPlugin(path());
    otherPlugin.attach(otherPair.host());
    // A second plugin and client on the same path, as another copy of the program would have.
    const platform::Preferences other(otherPair.app());
    // Both have read the file before either changes it.
    testsupport::awaitTask(prefs_->getString(QStringLiteral("server_url")));
    testsupport::awaitTask(other.getString(QStringLiteral("server_url")));

    testsupport::awaitTask(prefs_->setStringList(QStringLiteral("favorite_devices"), {QStringLiteral("lamp")}));
    testsupport::awaitTask(other.setString(QStringLiteral("server_url"), QStringLiteral("http://10.0.0.5")));
    // Even removing an absent key must not write back other's older view of the file.
    testsupport::awaitTask(other.remove(QStringLiteral("never_there")));

    // prefs_ sees other's value without a restart.
    EXPECT_EQ(testsupport::awaitTask(prefs_->getString(QStringLiteral("server_url"))),
              QStringLiteral("http://10.0.0.5"));
    start();
    EXPECT_EQ(testsupport::awaitTask(prefs_->getStringList(QStringLiteral("favorite_devices"))),
              QStringList{QStringLiteral("lamp")});
}

TEST_F(PreferencesTest, ChangesAtTheSameTimeFromTwoWritersAreAllKept)
{
    constexpr int kEach = 30;
    // Each thread opens its own PreferencesFile, so the two writers meet only in the file; set
    // returns a falsy value on success.
    const auto writeKeys = [this](const QString& prefix) {
        host::PreferencesFile file(path());
        for (int i = 0; i < kEach; ++i)
            EXPECT_FALSE(file.set(prefix + QString::number(i), QCborValue(i)));
    };
    std::thread first(writeKeys, QStringLiteral("a"));
    std::thread second(writeKeys, QStringLiteral("b"));
    first.join();
    second.join();

    host::PreferencesFile file(path());
    // All 60 keys must be present: neither writer's read-modify-write lost the other's.
    for (const QString& prefix : {QStringLiteral("a"), QStringLiteral("b")}) {
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(file.get(prefix + QString::number(i), QStringLiteral("int")).value, QCborValue(i))
                << prefix.toStdString() << i;
    }
}

// Two copies adding to one list at the same moment, each from what it read earlier: every
// item is kept, and a removal takes out only its own.
TEST_F(PreferencesTest, ListChangesAtTheSameTimeFromTwoWritersAreAllKept)
{
    constexpr int kEach = 30;
    const QString key = QStringLiteral("favorite_devices");
    const auto addItems = [&](const QString& prefix) {
        host::PreferencesFile file(path());
        for (int i = 0; i < kEach; ++i)
            EXPECT_FALSE(file.addToList(key, prefix + QString::number(i)));
    };
    std::thread first(addItems, QStringLiteral("a"));
    std::thread second(addItems, QStringLiteral("b"));
    first.join();
    second.join();

    host::PreferencesFile file(path());
    // Adding a0 again must not duplicate it, removing b7 takes out only that item, and removing an
    // absent item succeeds.
    EXPECT_FALSE(file.addToList(key, QStringLiteral("a0")));
    EXPECT_FALSE(file.removeFromList(key, QStringLiteral("b7")));
    EXPECT_FALSE(file.removeFromList(key, QStringLiteral("never_there")));
    QStringList stored;
    for (const QCborValue& item : file.get(key, QStringLiteral("List<String>")).value.toArray())
        stored.append(item.toString());
    // Thirty items from each writer, less b7: 2 * 30 - 1 = 59.
    EXPECT_EQ(stored.size(), 2 * kEach - 1);
    for (const QString& prefix : {QStringLiteral("a"), QStringLiteral("b")}) {
        for (int i = 0; i < kEach; ++i) {
            const QString item = prefix + QString::number(i);
            EXPECT_EQ(stored.count(item), item == QStringLiteral("b7") ? 0 : 1) << item.toStdString();
        }
    }
}

TEST_F(PreferencesTest, AListChangeOnAValueOfAnotherShapeIsRefusedAsDamaged)
{
    writeAll(path(), "{\"favorite_devices\":\"a\"}");
    start();
    // Both list changes are called through member pointers on the same client.
    for (auto change : {&platform::Preferences::addToStringList, &platform::Preferences::removeFromStringList}) {
        const auto failure =
            testsupport::failureOf(((*prefs_).*change)(QStringLiteral("favorite_devices"), QStringLiteral("b")));
        EXPECT_TRUE(platform::isSettingsFileDamaged(failure)) << testsupport::textOf(failure);
    }
    // The refused changes leave the file as it was, and startFresh still treats it as damaged and
    // moves it aside.
    EXPECT_EQ(readAll(path()), QByteArray("{\"favorite_devices\":\"a\"}"));
    EXPECT_FALSE(testsupport::awaitTask(prefs_->startFresh()).isEmpty());
}

// The settings on a full disk: the change fails as a platform failure, and the file stays as
// it was, to the byte.
struct FullDisk {
    const char* name;
    std::size_t leftFree;
    int valueLength; // of the favourite id being added
};

void PrintTo(const FullDisk& disk, std::ostream* out) { *out << disk.name; }

class PreferencesOnAFullDisk : public ::testing::TestWithParam<FullDisk> {};

TEST_P(PreferencesOnAFullDisk, KeepTheOldFileAndReportTheFailure)
{
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // A 256 KiB filesystem at the mount point. Where one can't be made, unavailable() gives the
    // reason and the test is skipped.
    const testsupport::SmallFilesystem disk(QFile::encodeName(mountPoint).toStdString(), 256 * 1024);
    if (!disk.unavailable().empty())
        GTEST_SKIP() << disk.unavailable();
    const QString path = QDir(mountPoint).filePath(QStringLiteral("draviks/preferences.json"));

    engine::MessengerPair pair;
    host::PreferencesPlugin plugin(path);
    plugin.attach(pair.host());
    const platform::Preferences prefs(pair.app());
    testsupport::awaitTask(prefs.setString(QStringLiteral("server_url"), QStringLiteral("http://10.0.0.5:3000")));
    testsupport::awaitTask(prefs.setInt(QStringLiteral("user_role"), 2));
    const QByteArray before = readAll(path);
    // The disk is filled to leftFree bytes only after the two values are stored.
    disk.fill(GetParam().leftFree);

    const QString favourite(GetParam().valueLength, QLatin1Char('f'));
    // One favourite of valueLength characters: 8 with nothing free, and 40000 with 8192 bytes
    // left, more than those bytes can hold.
    const auto failure = testsupport::failureOf(prefs.setStringList(QStringLiteral("favorite_devices"), {favourite}));
    ASSERT_TRUE(failure) << "the change was reported as stored";
    // A full disk is a platform failure, not reported as damage.
    EXPECT_FALSE(platform::isSettingsFileDamaged(failure));
    EXPECT_THROW(std::rethrow_exception(failure), core::PlatformFailure);
    EXPECT_EQ(readAll(path), before);

    // A new plugin and client read the file afresh and find the old value and no list.
    engine::MessengerPair nextPair;
    host::PreferencesPlugin nextPlugin(path);
    nextPlugin.attach(nextPair.host());
    const platform::Preferences next(nextPair.app());
    EXPECT_EQ(testsupport::awaitTask(next.getString(QStringLiteral("server_url"))),
              QStringLiteral("http://10.0.0.5:3000"));
    EXPECT_EQ(testsupport::awaitTask(next.getStringList(QStringLiteral("favorite_devices"))), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Disks, PreferencesOnAFullDisk,
                         ::testing::Values(FullDisk{"NothingFree", 0, 8},
                                           // Room for the start of the new file, not for all of it.
                                           FullDisk{"RoomForPartOfTheFile", 8192, 40000}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
