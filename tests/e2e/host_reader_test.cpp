#include "host_fixture.h"
#include "screen_reader.h"

#include "backend/demo_data.h"

#include <QDir>
#include <QTest>

// What a blind user hears: Debian's Orca, started after the program as a reader may be,
// follows the window while a user works it with the keyboard and the mouse; every step is
// judged by the lines Orca speaks.

namespace {

// One thing the user does and what Orca must then say: for each text, a line that holds it.
struct Heard {
    const char* what;
    std::function<bool()> act;
    QStringList lines;
};

class HostReader : public HostAgainstBackend {
protected:
    void SetUp() override
    {
        HostAgainstBackend::SetUp();
        if (HasFatalFailure())
            return;
        const QString why = reader_.start(window_.get());
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }

    void TearDown() override
    {
        if (HasFailure()) {
            reader_.keepDebugLog(QDir(QStringLiteral(DRAVIKS_SCREENS_DIR)).filePath(QStringLiteral("orca-debug.out")));
            savePicture(QStringLiteral("e2e-reader-failed.png"));
        }
        HostAgainstBackend::TearDown();
    }

    // Does each step and waits for its lines; false at the first one Orca did not say.
    bool hears(const std::vector<Heard>& steps)
    {
        for (const Heard& step : steps) {
            SCOPED_TRACE(step.what);
            reader_.forgetSpoken();
            if (!step.act()) {
                ADD_FAILURE() << step.what << ": the step could not be done";
                return false;
            }
            for (const QString& expected : step.lines) {
                if (reader_.waitToSpeak({expected}).isEmpty()) {
                    ADD_FAILURE() << step.what << ": Orca never said \"" << expected.toStdString()
                                  << "\"; it said: " << reader_.spoken().join(" | ").toStdString();
                    return false;
                }
            }
        }
        return true;
    }

    std::function<bool()> clicking(const QString& objectName)
    {
        return [this, objectName] { return click(objectName); };
    }
    std::function<bool()> pressing(const QString& keys)
    {
        return [this, keys] { return reader_.press(keys); };
    }
    std::function<bool()> typing(const QString& text)
    {
        return [this, text] {
            for (const QChar character : text)
                QTest::keyClick(window_.get(), character.toLatin1());
            return true;
        };
    }

    ScreenReader reader_;
};

TEST_F(HostReader, SpeaksFailuresPagesOverlaysAndStates)
{
    ASSERT_TRUE(waitFor(QStringLiteral("signInButton"), 20000)) << "the sign-in screen did not appear";
    type(QStringLiteral("emailField"), QString::fromLatin1(backend::demoOwner.email));
    const QString password = QString::fromLatin1(backend::demoOwner.password);
    // Orca speaks a notification as "notification" and its text; a dialog as its name,
    // "dialog" and what it holds.
    ASSERT_TRUE(hears({
        {"Enter in the e-mail field", pressing(QStringLiteral("Return")), {"password text"}},
        {"a wrong password", [&] { return typing(password + QStringLiteral("x"))() && reader_.press(QStringLiteral("Return")); },
         {"notification Incorrect email or password. Please check your credentials and try again."}},
        {"signing in", pressing(QStringLiteral("BackSpace Return")),
         {"Owner walkthrough dialog Own every property"}},
        {"the tour's next step", clicking(QStringLiteral("tutorial.next")), {"notification Pair devices in minutes"}},
    }));
    ASSERT_TRUE(reader_.press(QStringLiteral("Escape")));
    ASSERT_TRUE(waitUntilGone(QStringLiteral("tutorialRoute"), 8000));
    ASSERT_TRUE(hears({
        {"the Devices tab", clicking(QStringLiteral("mainScreen.navigation.1")), {"Devices page tab"}},
        {"the Actions tab", clicking(QStringLiteral("mainScreen.navigation.2")), {"Actions page tab"}},
    }));
}

} // namespace
