#include "core/utils/failure.h"
#include "platform/preferences.h"
#include "preferences_plugin.h"

#include "await_task.h"
#include <QDir>
#include <QFile>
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

TEST_F(PreferencesTest, ADamagedFileIsReportedAndNeverOverwritten)
{
    const QByteArray damaged[] = {
        QByteArray("{\"server_url\": \"http://x"),
        QByteArray("[1, 2]"),
        QByteArray("{\"user_role\": 2.5}"),
        QByteArray("{\"favorite_devices\": [1]}"),
    };
    for (const QByteArray& bytes : damaged) {
        writeAll(path(), bytes);
        start();
        EXPECT_THROW(testsupport::awaitTask(prefs_->getString(QStringLiteral("server_url"))), core::PlatformFailure);
        EXPECT_THROW(testsupport::awaitTask(prefs_->setString(QStringLiteral("server_url"), QStringLiteral("y"))),
                     core::PlatformFailure);
        EXPECT_THROW(testsupport::awaitTask(prefs_->remove(QStringLiteral("server_url"))), core::PlatformFailure);
        EXPECT_EQ(readAll(path()), bytes);
    }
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
