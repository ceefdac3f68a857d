/*
 * Prepares each end-to-end test and gives it the means to drive the window. SetUp starts the demo
 * backend, stores its URL, clears any stored session, then builds, loads and shows the main window
 * while recording its titles. The helpers find visible items by object name and poll for them,
 * then act on them with Qt's synthetic mouse and key events or, through xdotool, with real X
 * server input. useFreshHome must run before Qt starts so the XDG folders point into a temporary
 * directory, and removeFreshHome deletes that directory.
 */
#include "host_fixture.h"

#include "host_session.h"
#include "quick_items.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Owned here: null until useFreshHome, deleted and reset by removeFreshHome.
QTemporaryDir* homeFolder = nullptr;

} // namespace

void HostAgainstBackend::useFreshHome()
{
    homeFolder = new QTemporaryDir();
    // Each variable names a subfolder of the temporary directory, e.g. XDG_CONFIG_HOME becomes
    // <temp>/XDG_CONFIG_HOME; the folders themselves are not created here.
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QDir(homeFolder->path()).filePath(QString::fromLatin1(variable)).toUtf8());
}

void HostAgainstBackend::removeFreshHome()
{
    delete homeFolder;
    homeFolder = nullptr;
}

void HostAgainstBackend::SetUp()
{
    backend::Options options;
    options.demo = true;
    server_ = std::make_unique<backend::Server>(options);
    // start gives the port it listens on, which goes into the stored URL before the window is
    // built.
    const int port = server_->start();
    ASSERT_TRUE(testsupport::storeServerUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    ASSERT_TRUE(testsupport::forgetStoredSession()) << "the secure store did not answer";
    window_ = std::make_unique<MainWindow>(QStringLiteral(DRAVIKS_BUNDLE_DIR));
    // Seeded with the first title, so titles_ holds every title from construction on; the
    // connection appends each later change.
    titles_ = QStringList{window_->title()};
    QObject::connect(window_.get(), &QWindow::windowTitleChanged, window_.get(),
                     [this](const QString& title) { titles_.append(title); });
    window_->awakeFromNib();
    ASSERT_TRUE(window_->viewController()->loaded());
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
}

void HostAgainstBackend::TearDown()
{
    // The window goes first, while the server still answers.
    window_.reset();
    server_->stop();
}

QQuickItem* HostAgainstBackend::find(const QString& objectName) const
{
    return testsupport::findVisible(window_->contentItem(), objectName);
}

QQuickItem* HostAgainstBackend::waitFor(const QString& objectName, int timeoutMs)
{
    QQuickItem* item = nullptr;
    // The predicate stores each lookup in item, but item is returned only when the wait succeeded;
    // a timeout gives nullptr.
    const bool found = QTest::qWaitFor([&] { return (item = find(objectName)) != nullptr; }, timeoutMs);
    return found ? item : nullptr;
}

bool HostAgainstBackend::waitUntilGone(const QString& objectName, int timeoutMs)
{
    return QTest::qWaitFor([&] { return find(objectName) == nullptr; }, timeoutMs);
}

void HostAgainstBackend::click(QQuickItem* target)
{
    // A QPointer turns null if the item is deleted while it is scrolled or waited for, so the
    // later uses see that.
    const QPointer<QQuickItem> item(target);
    if (!item)
        return;
    testsupport::scrollIntoView(item);
    if (!testsupport::waitUntilStill(item)) {
        ADD_FAILURE() << "the item to click went away";
        return;
    }
    // The centre is mapped to scene coordinates, which are what the window's mouse event takes.
    QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

bool HostAgainstBackend::click(const QString& objectName)
{
    QQuickItem* item = waitFor(objectName);
    if (!item) {
        ADD_FAILURE() << "no visible " << objectName.toStdString();
        return false;
    }
    click(item);
    return true;
}

void HostAgainstBackend::type(const QString& fieldName, const QString& text)
{
    // Text goes to the field's inner ".input" item, e.g. "emailField" becomes "emailField.input",
    // which is clicked first to take the focus.
    QQuickItem* input = waitFor(fieldName + QStringLiteral(".input"), 2000);
    ASSERT_TRUE(input) << "no field " << fieldName.toStdString();
    click(input);
    for (const QChar character : text)
        QTest::keyClick(window_.get(), character.toLatin1());
}

void HostAgainstBackend::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window_.get(), key, modifiers);
}

void HostAgainstBackend::xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(process.waitForStarted(5000)) << "xdotool did not start: " << process.errorString().toStdString();
    // The wait polls instead of blocking, so the event loop keeps running while xdotool's input
    // reaches this window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QTest::qWait(30); // the X server's events reach the window
}

bool HostAgainstBackend::signInAsDemoOwner() { return signIn(backend::demoOwner, QStringLiteral("mainScreen")); }

bool HostAgainstBackend::signIn(const backend::DemoAccount& account, const QString& landing)
{
    // The splash types its name first, then gives way to sign-in.
    QQuickItem* signIn = waitFor(QStringLiteral("signInButton"), 20000);
    if (!signIn) {
        ADD_FAILURE() << "the sign-in screen did not appear";
        return false;
    }
    type(QStringLiteral("emailField"), QString::fromLatin1(account.email));
    type(QStringLiteral("passwordField"), QString::fromLatin1(account.password));
    click(signIn);
    // True only once the landing screen shows within 20 seconds.
    return waitFor(landing, 20000) != nullptr;
}

void HostAgainstBackend::savePicture(const QString& fileName)
{
    const QDir folder(QStringLiteral(DRAVIKS_SCREENS_DIR));
    // Creates the screens folder when it is absent, so the save has somewhere to write.
    folder.mkpath(QStringLiteral("."));
    EXPECT_TRUE(window_->grabWindow().save(folder.filePath(fileName)));
}
