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
    // Presses the key until Orca speaks a line that holds the text, as a user tabs until the
    // control is heard; false after forty presses.
    std::function<bool()> tabbingTo(const QString& text, const QString& key = QStringLiteral("Tab"))
    {
        return [this, text, key] {
            for (int press = 0; press < 40; ++press) {
                reader_.forgetSpoken();
                if (!reader_.press(key))
                    return false;
                if (!reader_.waitToSpeak({text}, 2000).isEmpty())
                    return true;
            }
            return false;
        };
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
        {"Enter in the e-mail field", pressing(QStringLiteral("Return")), {"password text", "Password"}},
        {"a wrong password",
         [&] { return typing(password + QStringLiteral("x"))() && reader_.press(QStringLiteral("Return")); },
         {"notification Incorrect email or password. Please check your credentials and try again."}},
        {"signing in", pressing(QStringLiteral("BackSpace Return")), {"Owner walkthrough dialog Own every property"}},
        {"the tour's next step", clicking(QStringLiteral("tutorial.next")), {"notification Pair devices in minutes"}},
        // A page is heard by its title as the focus enters it (here on its selected tab,
        // which Orca names alone as it bears the same name); a selected choice as "selected"
        // or "checked", the others as "not ...".
        {"closing the tour", pressing(QStringLiteral("Escape")), {"^Dashboard"}},
        {"the unit sheet",
         clicking(QStringLiteral("dashboard.unitSwitcher")),
         {"Select Unit dialog", "^Maple Street Home checked"}},
        {"closing it",
         [this] {
             return reader_.press(QStringLiteral("Escape")) && waitUntilGone(QStringLiteral("unitSelectorSheet"));
         },
         {}},
        {"the Devices tab", clicking(QStringLiteral("mainScreen.navigation.1")), {"Devices page tab"}},
        {"a device's own edit button", tabbingTo(QStringLiteral("Edit Living Room Fan & Lights push button")), {}},
        // The page's title as the focus enters it, on the page's first control.
        {"its edit page",
         pressing(QStringLiteral("Return")),
         {"Edit Living Room Fan & Lights panel", "Back push button"}},
        {"its room's drop-down with its choice", tabbingTo(QStringLiteral("Assign to Room")), {"^Living Room"}},
        {"back to the devices", pressing(QStringLiteral("Escape")), {"Edit Living Room Fan & Lights push button"}},
        {"the Profile tab", clicking(QStringLiteral("mainScreen.navigation.3")), {"Profile page tab"}},
        {"the units page", clicking(QStringLiteral("profile.myUnits")), {"My Units panel"}},
        {"the selected unit's card", tabbingTo(QStringLiteral("Maple Street Home")), {"^selected radio button"}},
        {"its options", pressing(QStringLiteral("Return")), {"Maple Street Home dialog"}},
        {"closing them",
         [this] { return reader_.press(QStringLiteral("Escape")) && waitUntilGone(QStringLiteral("unitOptions")); },
         {}},
        {"a new unit's sheet", clicking(QStringLiteral("units.add")), {"Create New Unit dialog"}},
    }));
}

TEST_F(HostReader, SpeaksSwitchesTheirFailuresAndDialogs)
{
    // Typed keys reach the program only once Orca has seen them: each field is left when the
    // reader has spoken the next one.
    ASSERT_TRUE(waitFor(QStringLiteral("signInButton"), 20000)) << "the sign-in screen did not appear";
    type(QStringLiteral("emailField"), QString::fromLatin1(backend::demoOwner.email));
    ASSERT_TRUE(hears({
        {"Enter in the e-mail field", pressing(QStringLiteral("Return")), {"password text"}},
        {"signing in",
         [this] {
             return typing(QString::fromLatin1(backend::demoOwner.password))() &&
                    reader_.press(QStringLiteral("Return"));
         },
         {"Owner walkthrough dialog"}},
    }));
    ASSERT_TRUE(reader_.press(QStringLiteral("Escape")));
    ASSERT_TRUE(waitUntilGone(QStringLiteral("tutorialRoute"), 8000));
    ASSERT_TRUE(hears({
        {"a room's new room dialog", clicking(QStringLiteral("dashboard.addRoom")), {"Create New Room dialog"}},
        {"closing it", pressing(QStringLiteral("Escape")), {"Add Room"}},
        {"the Actions tab", clicking(QStringLiteral("mainScreen.navigation.2")), {"Actions page tab"}},
        {"the filter sheet", clicking(QStringLiteral("reminders.filter")), {"Filter & Sort dialog"}},
        {"its chosen filter chip", tabbingTo(QStringLiteral("All")), {"^selected radio button"}},
        {"closing it", pressing(QStringLiteral("Escape")), {"Filter and Sort push button"}},
        {"a new action's page", clicking(QStringLiteral("reminders.add")), {"Add Action panel"}},
        {"its first segment, chosen from the start", tabbingTo(QStringLiteral("Single")), {"^selected radio button"}},
        {"back to the actions", pressing(QStringLiteral("Escape")), {"Actions"}},
        {"the Devices tab", clicking(QStringLiteral("mainScreen.navigation.1")), {"Devices page tab"}},
        {"the chosen room's chip", tabbingTo(QStringLiteral("All")), {"^selected radio button"}},
        {"a gang reached with Tab", tabbingTo(QStringLiteral("Ceiling Light")), {}},
        {"switching it off with Space", pressing(QStringLiteral("space")), {"not checked"}},
        {"a switch that fails",
         [this] {
             server_->stop();
             return reader_.press(QStringLiteral("space"));
         },
         {"notification Error toggling Ceiling Light: Unable to connect to the server."}},
        {"the fan's cell", tabbingTo(QStringLiteral("Fan push button")), {"^On, Speed"}},
        {"its sheet", pressing(QStringLiteral("Return")), {"Fan Control dialog"}},
        {"closing it", pressing(QStringLiteral("Escape")), {"Fan push button"}},
    }));
}

} // namespace
