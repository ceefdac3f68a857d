#include "failure/failure.h"
#include "platform/preferences.h"
#include "preferences_plugin.h"

#include "await_task.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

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
        pair_ = std::make_unique<engine::MessengerPair>();
        plugin_ = std::make_unique<host::PreferencesPlugin>(path());
        plugin_->attach(pair_->host());
        prefs_ = std::make_unique<platform::Preferences>(pair_->app());
    }

    QString path() const { return dir_.filePath(QStringLiteral("preferences.json")); }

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
    testsupport::awaitTask(prefs_->setStringList(QStringLiteral("favorite_devices"), {QStringLiteral("a"), QStringLiteral("b")}));

    start();
    EXPECT_EQ(testsupport::awaitTask(prefs_->getString(QStringLiteral("server_url"))), QStringLiteral("http://10.0.0.5:3000"));
    EXPECT_EQ(testsupport::awaitTask(prefs_->getInt(QStringLiteral("user_role"))), 3);
    EXPECT_EQ(testsupport::awaitTask(prefs_->getBool(QStringLiteral("owner_tutorial_completed"))), true);
    EXPECT_EQ(testsupport::awaitTask(prefs_->getStringList(QStringLiteral("favorite_devices"))),
              QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(testsupport::awaitTask(prefs_->getString(QStringLiteral("missing"))), std::nullopt);
}

TEST_F(PreferencesTest, RemovesAKey)
{
    testsupport::awaitTask(prefs_->setString(QStringLiteral("user_id"), QStringLiteral("u1")));
    testsupport::awaitTask(prefs_->remove(QStringLiteral("user_id")));
    testsupport::awaitTask(prefs_->remove(QStringLiteral("never_there")));
    start();
    EXPECT_EQ(testsupport::awaitTask(prefs_->getString(QStringLiteral("user_id"))), std::nullopt);
}

TEST_F(PreferencesTest, AValueOfAnotherTypeIsATypeFailure)
{
    testsupport::awaitTask(prefs_->setString(QStringLiteral("user_role"), QStringLiteral("3")));
    EXPECT_THROW(testsupport::awaitTask(prefs_->getInt(QStringLiteral("user_role"))), core::TypeFailure);
    EXPECT_THROW(testsupport::awaitTask(prefs_->getBool(QStringLiteral("user_role"))), core::TypeFailure);
    EXPECT_THROW(testsupport::awaitTask(prefs_->getStringList(QStringLiteral("user_role"))), core::TypeFailure);
}

struct Damage {
    const char* name;
    QByteArray bytes; // the file's content; a folder in its place when null
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedPreferences : public PreferencesTest, public ::testing::WithParamInterface<Damage> {
protected:
    void SetUp() override
    {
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
    QByteArray damagedContent() const { return GetParam().bytes.isNull() ? QByteArray("<folder>") : GetParam().bytes; }
    QStringList keptNames() const { return QDir(dir_.path()).entryList({QStringLiteral("preferences.json.damaged-*")}); }
};

TEST_P(DamagedPreferences, IsReportedAsDamagedAndNeverOverwritten)
{
    const auto failure = testsupport::failureOf(prefs_->getString(QStringLiteral("server_url")));
    EXPECT_TRUE(platform::isSettingsFileDamaged(failure)) << testsupport::textOf(failure);
    EXPECT_TRUE(platform::isSettingsFileDamaged(
        testsupport::failureOf(prefs_->setString(QStringLiteral("server_url"), QStringLiteral("y")))));
    EXPECT_TRUE(platform::isSettingsFileDamaged(testsupport::failureOf(prefs_->remove(QStringLiteral("server_url")))));
    EXPECT_EQ(contentAt(path()), damagedContent());
    EXPECT_TRUE(keptNames().isEmpty());
}

TEST_P(DamagedPreferences, FreshSettingsKeepTheDamagedFileBesideTheNewOne)
{
    const QString keptAs = testsupport::awaitTask(prefs_->startFresh());

    ASSERT_EQ(keptNames().size(), 1);
    EXPECT_EQ(QFileInfo(keptAs).fileName(), keptNames().first());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^preferences\\.json\\.damaged-\\d{8}-\\d{6}$")).match(keptNames().first()).hasMatch());
    EXPECT_EQ(contentAt(keptAs), damagedContent());
    EXPECT_EQ(readAll(path()).trimmed(), QByteArray("{\n}"));

    testsupport::awaitTask(prefs_->setString(QStringLiteral("server_url"), QStringLiteral("http://fresh")));
    start();
    EXPECT_EQ(testsupport::awaitTask(prefs_->getString(QStringLiteral("server_url"))), QStringLiteral("http://fresh"));
    // A second fresh start finds nothing damaged and moves nothing.
    EXPECT_EQ(testsupport::awaitTask(prefs_->startFresh()), QString());
    EXPECT_EQ(keptNames().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedPreferences,
    ::testing::Values(Damage{"Truncated", QByteArray("{\"server_url\": \"http://x")},
                      Damage{"Binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
                      Damage{"NotAnObject", QByteArray("[1, 2]")},
                      Damage{"WrongTypes", QByteArray("{\"user_role\": 2.5, \"favorite_devices\": [1]}")},
                      Damage{"Folder", QByteArray()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, TwoFreshStartsInOneSecondKeepBothDamagedFiles)
{
    for (const char* bytes : {"{", "["}) {
        writeAll(path(), bytes);
        start();
        testsupport::awaitTask(prefs_->startFresh());
    }
    const QStringList kept = QDir(dir_.path()).entryList({QStringLiteral("preferences.json.damaged-*")}, QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 2);
    QStringList contents;
    for (const QString& name : kept)
        contents.append(QString::fromLatin1(readAll(dir_.filePath(name))));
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
    EXPECT_EQ(readAll(path()), before);
    testsupport::awaitTask(prefs_->setString(QStringLiteral("server_url"), QStringLiteral("http://next")));
    start();
    EXPECT_EQ(testsupport::awaitTask(prefs_->getString(QStringLiteral("server_url"))), QStringLiteral("http://next"));
}

} // namespace
