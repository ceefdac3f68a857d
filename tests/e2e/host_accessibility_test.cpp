#include "host_fixture.h"

#include "backend/demo_data.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

// A screen-reader user's walk: the window as AT-SPI shows it to another process, found by
// role and name, driven only by the accessibility actions. The reader is a separate process
// because this one's event loop must keep answering its calls.

namespace {

class HostAccessibility : public HostAgainstBackend {
protected:
    // Runs one step of the reader (see atspi_client.py) while this window keeps answering.
    bool reader(const QString& step, const QString& role, const QString& name, const QString& text = {})
    {
        QProcess process;
        QStringList arguments{QStringLiteral(DRAVIKS_ATSPI_CLIENT), QString::number(QCoreApplication::applicationPid()),
                              step, role, name};
        if (!text.isNull())
            arguments << text;
        process.start(QStringLiteral(DRAVIKS_SYSTEM_PYTHON), arguments);
        if (!process.waitForStarted(5000)) {
            ADD_FAILURE() << "the reader did not start: " << process.errorString().toStdString();
            return false;
        }
        const bool finished = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000);
        if (!finished) {
            process.kill();
            process.waitForFinished(2000);
            ADD_FAILURE() << step.toStdString() << " " << name.toStdString() << ": the reader did not finish";
            return false;
        }
        const bool done = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        EXPECT_TRUE(done) << step.toStdString() << " " << role.toStdString() << " \"" << name.toStdString()
                          << "\": " << process.readAllStandardError().toStdString();
        return done;
    }

    // The reader moves the focus to the field, the user types, the reader hears the text.
    bool fill(const QString& role, const QString& name, const QString& text)
    {
        if (!reader(QStringLiteral("focus"), role, name))
            return false;
        for (const QChar character : text)
            QTest::keyClick(window_.get(), character.toLatin1());
        return reader(QStringLiteral("holds"), role, name, text);
    }
};

TEST_F(HostAccessibility, AReaderSignsInReachesEveryTabAndLeavesAPushedPage)
{
    ASSERT_TRUE(waitFor(QStringLiteral("signInButton"), 20000)) << "the sign-in screen did not appear";
    ASSERT_TRUE(fill(QStringLiteral("text"), QStringLiteral("Email"), QString::fromLatin1(backend::demoOwner.email)));
    // Qt tells a reader no name for a password field: the field says which it is as its
    // description, which a reader speaks after it.
    ASSERT_TRUE(fill(QStringLiteral("password text"), QStringLiteral("Password"),
                     QString::fromLatin1(backend::demoOwner.password)));
    ASSERT_TRUE(reader(QStringLiteral("press"), QStringLiteral("push button"), QStringLiteral("Sign In")));
    if (!waitFor(QStringLiteral("mainScreen"), 20000)) {
        savePicture(QStringLiteral("e2e-reader-sign-in-failed.png"));
        FAIL() << "the main screen did not appear";
    }

    // The owner tour opens by itself over the main screen.
    ASSERT_TRUE(reader(QStringLiteral("press"), QStringLiteral("push button"), QStringLiteral("Skip")));
    ASSERT_TRUE(waitUntilGone(QStringLiteral("tutorialRoute"), 8000));

    struct Tab {
        const char* name;
        const char* screen;
    };
    for (const Tab& tab : {Tab{"Devices", "devicesScreen"}, Tab{"Actions", "remindersScreen"},
                           Tab{"Profile", "profileScreen"}, Tab{"Dashboard", "dashboardScreen"}}) {
        SCOPED_TRACE(tab.name);
        ASSERT_TRUE(reader(QStringLiteral("press"), QStringLiteral("page tab"), QString::fromLatin1(tab.name)));
        EXPECT_TRUE(waitFor(QString::fromLatin1(tab.screen), 8000)) << tab.screen << " did not show";
        EXPECT_TRUE(reader(QStringLiteral("find"), QStringLiteral("heading"), QString::fromLatin1(tab.name)))
            << "the page does not announce itself";
    }

    ASSERT_TRUE(reader(QStringLiteral("press"), QStringLiteral("page tab"), QStringLiteral("Profile")));
    ASSERT_TRUE(waitFor(QStringLiteral("profileScreen"), 8000));
    ASSERT_TRUE(reader(QStringLiteral("press"), QStringLiteral("push button"), QStringLiteral("Edit Profile")));
    ASSERT_TRUE(waitFor(QStringLiteral("editProfileScreen"), 8000)) << "the pushed page did not open";
    EXPECT_TRUE(reader(QStringLiteral("find"), QStringLiteral("heading"), QStringLiteral("Edit Profile")));
    ASSERT_TRUE(reader(QStringLiteral("focus"), QStringLiteral("push button"), QStringLiteral("Back")));
    ASSERT_TRUE(reader(QStringLiteral("press"), QStringLiteral("push button"), QStringLiteral("Back")));
    EXPECT_TRUE(waitUntilGone(QStringLiteral("editProfileScreen"), 8000)) << "the pushed page stayed";
    EXPECT_TRUE(waitFor(QStringLiteral("profileScreen"), 8000));
}

} // namespace
