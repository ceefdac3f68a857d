/*
 * Renders the units screens to image files, once dark and once light. SetUp fixes a 900 by 1400
 * window before the base setup and then applies the parameter's theme, and picture names each file
 * by screen and theme. The single test grabs the list, the options sheet, and the create sheet
 * after an empty submit. It then pushes the room assignment, scenes and analytics pages directly
 * with a built unit and grabs each.
 */
#include "units_fixture.h"

#include "features/units/unit_values.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/theme/theme.h"

#include <QTest>

namespace {

using testsupport::ScriptedResponse;
using unitstest::UnitJson;

// r1 already belongs to u1, r2 has a description and r3 has neither, so the assignment picture
// shows each kind of row.
const char* kPictureRooms = R"({"rooms":[
    {"id":"r1","name":"Kitchen","user_id":"owner-1","unit_id":"u1"},
    {"id":"r2","name":"Loft","user_id":"owner-1","description":"Upstairs, above the garage"},
    {"id":"r3","name":"Porch","user_id":"owner-1"}]})";

class UnitsPictures : public unitstest::UnitsScreenTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        windowSize = QSize(900, 1400);
        UnitsScreenTest::SetUp();
        // Applied after the base setup: a true parameter renders dark.
        material::Theme::instance().setDark(GetParam());
    }
    QString picture(const char* name) const
    {
        // For example, the list screen in the dark run gives units_list_dark.png.
        return QStringLiteral("units_%1_%2.png").arg(QString::fromLatin1(name), GetParam() ? "dark" : "light");
    }
};

TEST_P(UnitsPictures, ListSheetAndPages)
{
    serveUnits({{"u1", "Maple Street Home", "home", true, 3, 7, "12 Elm Street, Springfield"},
                {"u2", "Lakeside Rental", "airbnb", false, 2, 1, "4 Shore Road"},
                {"u3", "Corner Office", "office", false, 1, 0}});
    ASSERT_TRUE(openUnits());
    ASSERT_TRUE(waitFor(QStringLiteral("unitCard.2")));
    grab(picture("list"));

    click(QStringLiteral("unitCard.1.tap"));
    ASSERT_TRUE(waitFor(QStringLiteral("unitOptions.title")));
    grab(picture("options"));
    messenger->closeAllModals();
    waitUntil([&] { return messenger->modalCount() == 0; });

    click(QStringLiteral("units.add"));
    ASSERT_TRUE(waitFor(QStringLiteral("unitSheet")));
    click(QStringLiteral("unitSheet.submit")); // shows the name's check
    grab(picture("create"));
    messenger->closeAllModals();
    waitUntil([&] { return messenger->modalCount() == 0; });

    server.respond("GET", "/api/rooms", ScriptedResponse::json(200, kPictureRooms));
    // The unit passes through unitOf and unitToVariant into page arguments, and the same map feeds
    // all three pushed pages.
    const QVariantMap arguments{
        {QStringLiteral("unit"), units::unitToVariant(unitstest::unitOf({"u7", "Beach House", "airbnb"}))}};
    navigator->push(material::Page{QUrl(QStringLiteral("qrc:/Draviks/Units/UnitRoomAssignmentPage.qml")), arguments});
    ASSERT_TRUE(waitFor(QStringLiteral("roomAssignment.room.1.check")));
    click(QStringLiteral("roomAssignment.room.1.check"));
    grab(picture("rooms"));

    navigator->pushNamed(QStringLiteral("/airbnb-scenes"), arguments);
    ASSERT_TRUE(waitFor(QStringLiteral("scene.0")));
    grab(picture("scenes"));

    navigator->pushNamed(QStringLiteral("/property-analytics"), arguments);
    ASSERT_TRUE(waitFor(QStringLiteral("analytics.savings")));
    grab(picture("analytics"));
}

// The name generator labels the cases Dark and Light instead of numeric indices.
INSTANTIATE_TEST_SUITE_P(Themes, UnitsPictures, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

} // namespace
