#include "host_fixture.h"

#include <QGuiApplication>
#include <QTest>

namespace {

TEST_F(HostAgainstBackend, TheDemoOwnerSignsInAndReachesTheMainScreen)
{
    if (!signInAsDemoOwner()) {
        savePicture(QStringLiteral("e2e-owner-sign-in-failed.png"));
        FAIL() << "the main screen did not appear";
    }
    EXPECT_FALSE(find(QStringLiteral("loginScreen")));
    // The dashboard shows the demo owner's rooms, whichever platform the window is on.
    EXPECT_TRUE(waitFor(QStringLiteral("dashboard.room.room-living"), 20000))
        << "no rooms on " << QGuiApplication::platformName().toStdString();
    EXPECT_EQ(titles_, QStringList{QStringLiteral("Dravik")});
    QTest::qWait(1500); // the owner tour fades in over the main screen
    savePicture(QStringLiteral("e2e-owner-main-screen-%1.png").arg(QGuiApplication::platformName()));
}

} // namespace
