#include "host_fixture.h"

#include <QTest>

namespace {

TEST_F(HostAgainstBackend, TheDemoOwnerSignsInAndReachesTheMainScreen)
{
    if (!signInAsDemoOwner()) {
        savePicture(QStringLiteral("e2e-owner-sign-in-failed.png"));
        FAIL() << "the main screen did not appear";
    }
    EXPECT_FALSE(find(QStringLiteral("loginScreen")));
    QTest::qWait(1500); // the owner tour fades in over the main screen
    savePicture(QStringLiteral("e2e-owner-main-screen.png"));
}

} // namespace
