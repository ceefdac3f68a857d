/*
 * Grabs pictures of the soft-registration page in each body view: scanning, found devices, none
 * found, registering, success and error. Each view is grabbed once in each theme, and the test
 * checks that the view shows up. Each test arranges the simulated device or the server so the page
 * settles in that view, then grabBothThemes takes the two pictures.
 */
#include "soft_register_fixture.h"

#include "core/bloc/theme_bloc.h"

#include <QTest>

#include <thread>

// Pictures of the soft-registration page's body views, dark and light, in build/screens/.
// Each also checks that the view comes up.
namespace {

using namespace std::chrono_literals;
namespace uuids = testsupport::uuids;

class SoftRegisterPictures : public admintest::SoftRegisterTest {
protected:
    void SetUp() override
    {
        // Set ahead of the base SetUp, so the size is in place for everything that runs there.
        windowSize = QSize(1100, 800);
        SoftRegisterTest::SetUp();
    }
    void grabBothThemes(const QString& name)
    {
        QTest::qWait(400); // the page's entrance
        grab(name + QStringLiteral("-dark.png"));
        // The theme is toggled once for the light picture and once more afterwards, so it ends
        // where it began.
        providers->read<core::ThemeBloc>().add(core::ToggleTheme{});
        QTest::qWait(200);
        grab(name + QStringLiteral("-light.png"));
        providers->read<core::ThemeBloc>().add(core::ToggleTheme{});
    }
};

TEST_F(SoftRegisterPictures, Scanning)
{
    // The full-length timing and a device heard only after ten seconds keep the page on its
    // scanning view while it is grabbed.
    device.heardAfter = 10s;
    ASSERT_TRUE(openAndPick(QStringLiteral("nimbrel"), {20s, 3s}));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.scanning")));
    grabBothThemes(QStringLiteral("soft-register-scanning"));
}

TEST_F(SoftRegisterPictures, FoundDevices)
{
    device.neighbours = {
        {QStringLiteral("AA:BB:CC:DD:EE:02"), QStringLiteral("Nimbrel Hallway"), {uuids::kService}, -60, 5ms},
        {QStringLiteral("AA:BB:CC:DD:EE:03"), QString(), {uuids::kService}, -75, 10ms},
    };
    ASSERT_TRUE(openAndPick());
    // Row 2 is the third listed device: the simulated one plus both neighbours.
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.device.2")));
    grabBothThemes(QStringLiteral("soft-register-devices"));
}

TEST_F(SoftRegisterPictures, NoDevices)
{
    device.platformName = QStringLiteral("Orvane Study");
    // With no advertised services and a name outside the line, there is nothing to list.
    device.advertisedServices = {};
    ASSERT_TRUE(openAndPick(QStringLiteral("nimbrel"), {100ms, 30ms}));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.none")));
    grabBothThemes(QStringLiteral("soft-register-none"));
}

TEST_F(SoftRegisterPictures, Registering)
{
    // The backend takes its time, so the page stays on its progress view.
    server.respond("POST", "/api/admin/devices/soft-register", [](const testsupport::RecordedRequest&) {
        // 1.5 s covers the 400 ms and 200 ms waits of one grabBothThemes call, so the progress
        // view is still up for both grabs.
        std::this_thread::sleep_for(1500ms);
        return testsupport::ScriptedResponse::json(201, R"({"message":"Device registered"})");
    });
    ASSERT_TRUE(openAndPick());
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.device.0.register")));
    click(QStringLiteral("softRegister.device.0.register"));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.working.identifier")));
    grabBothThemes(QStringLiteral("soft-register-registering"));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegisterSuccess")));
    grabBothThemes(QStringLiteral("soft-register-success"));
}

TEST_F(SoftRegisterPictures, Error)
{
    server.respond("POST", "/api/admin/devices/soft-register",
                   testsupport::ScriptedResponse::json(409, R"({"message":"Device already registered"})"));
    ASSERT_TRUE(openAndPick());
    registerRow(0);
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.error")));
    grabBothThemes(QStringLiteral("soft-register-error"));
}

} // namespace
