#include "backend/demo_data.h"
#include "backend/server.h"
#include "main_window.h"
#include "secure_store_plugin.h"

#include "engine/binary_messenger.h"
#include "engine/channel_names.h"
#include "engine/method_channel.h"

#include <QCborMap>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The program as a newcomer meets it: the host's window with its real plug-ins and App loaded
// from the bundle, on an X server, against the stand-in backend with its demo data. Runs under
// xvfb-run with a session bus and an unlocked keyring (scripts/test).

namespace {

// Where the plug-ins keep their files: a folder of this run's own, set before Qt starts.
QTemporaryDir* homeFolder = nullptr;

void useFreshHome()
{
    homeFolder = new QTemporaryDir();
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QDir(homeFolder->path()).filePath(QString::fromLatin1(variable)).toUtf8());
}

void storeServerUrl(int port)
{
    const QString folder = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Dravik/Draviks"));
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QStringLiteral("preferences.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"server_url": "http://127.0.0.1:%1"})").arg(port).toUtf8());
}

// The keyring outlives this run: a session token left by another program would skip sign-in.
void forgetStoredSession()
{
    engine::MessengerPair pair;
    host::SecureStorePlugin plugin;
    plugin.attach(pair.host());
    bool answered = false;
    QCborMap args;
    args.insert(QStringLiteral("key"), QStringLiteral("auth_token"));
    engine::MethodChannel(pair.app(), QString::fromLatin1(engine::channels::kSecureStore))
        .invokeMethod(QStringLiteral("delete"), args, [&](engine::MethodResponse) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000)) << "the secure store did not answer";
}

QQuickItem* findVisible(QQuickItem* item, const QString& objectName)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    const QList<QQuickItem*> children = item->childItems();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (QQuickItem* found = findVisible(*child, objectName))
            return found;
    }
    return nullptr;
}

class HostAgainstBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend::Options options;
        options.demo = true;
        server_ = std::make_unique<backend::Server>(options);
        const int port = server_->start();
        storeServerUrl(port);
        forgetStoredSession();
        window_ = std::make_unique<MainWindow>(QStringLiteral(DRAVIKS_BUNDLE_DIR));
        window_->awakeFromNib();
        ASSERT_TRUE(window_->viewController()->loaded());
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    void TearDown() override
    {
        window_.reset();
        server_->stop();
    }

    QQuickItem* waitFor(const QString& objectName, int timeoutMs)
    {
        QQuickItem* item = nullptr;
        const bool found =
            QTest::qWaitFor([&] { return (item = findVisible(window_->contentItem(), objectName)) != nullptr; }, timeoutMs);
        return found ? item : nullptr;
    }

    // Waits until the item stops moving (page transitions), then clicks its centre.
    void click(QQuickItem* item)
    {
        QPointF last(-1, -1);
        for (int still = 0; still < 4;) {
            QTest::qWait(16);
            const QPointF now = item->mapToScene(QPointF(0, 0));
            still = now == last ? still + 1 : 0;
            last = now;
        }
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    void type(const QString& fieldName, const QString& text)
    {
        QQuickItem* input = waitFor(fieldName + QStringLiteral(".input"), 2000);
        ASSERT_TRUE(input) << "no field " << fieldName.toStdString();
        click(input);
        for (const QChar character : text)
            QTest::keyClick(window_.get(), character.toLatin1());
    }

    void savePicture(const QString& fileName)
    {
        QTest::qWait(1500); // the owner tour fades in over the main screen
        const QDir folder(QStringLiteral(DRAVIKS_SCREENS_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window_->grabWindow().save(folder.filePath(fileName)));
    }

    std::unique_ptr<backend::Server> server_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(HostAgainstBackend, TheDemoOwnerSignsInAndReachesTheMainScreen)
{
    // The splash types its name first, then gives way to sign-in.
    QQuickItem* signIn = waitFor(QStringLiteral("signInButton"), 20000);
    ASSERT_TRUE(signIn) << "the sign-in screen did not appear";
    type(QStringLiteral("emailField"), QString::fromLatin1(backend::demoOwner.email));
    type(QStringLiteral("passwordField"), QString::fromLatin1(backend::demoOwner.password));
    click(signIn);

    if (!waitFor(QStringLiteral("mainScreen"), 20000)) {
        savePicture(QStringLiteral("e2e-owner-sign-in-failed.png"));
        FAIL() << "the main screen did not appear";
    }
    EXPECT_FALSE(findVisible(window_->contentItem(), QStringLiteral("loginScreen")));
    savePicture(QStringLiteral("e2e-owner-main-screen.png"));
}

} // namespace

int main(int argc, char** argv)
{
    useFreshHome();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Draviks"));
    QGuiApplication::setOrganizationName(QStringLiteral("Dravik"));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    delete homeFolder;
    return result;
}
