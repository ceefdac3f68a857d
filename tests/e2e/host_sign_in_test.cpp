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
    QTest::qWait(1500); // the owner tour fades in over the main screen
    savePicture(QStringLiteral("e2e-owner-main-screen.png"));
}

} // namespace

int main(int argc, char** argv)
{
    HostAgainstBackend::useFreshHome();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Draviks"));
    QGuiApplication::setOrganizationName(QStringLiteral("Dravik"));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    HostAgainstBackend::removeFreshHome();
    return result;
}
