/*
 * Tests two display-only pages reached by named routes with a unit argument: the scenes page and
 * the property analytics page. openPage pushes the route straight onto the navigator, passing the
 * unit as a variant. The tests check the fixed sample content shown on each page. They check that
 * scene actions only report through a snackbar or a dialog, and that the period switch changes
 * only the texts that name the period. They also check that occupancy stats appear only for a unit
 * whose type is exactly "airbnb". Each test asserts that no request reaches the server.
 */
#include "units_fixture.h"

#include "features/units/unit_values.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QTest>

namespace {

using unitstest::UnitJson;

class ShowcasePagesTest : public unitstest::UnitsScreenTest {
protected:
    // Pushing by route skips the units list, so the test needs no scripted responses.
    void openPage(const char* route, const UnitJson& unit)
    {
        navigator->pushNamed(QString::fromLatin1(route),
                             QVariantMap{{QStringLiteral("unit"), units::unitToVariant(unitstest::unitOf(unit))}});
    }
};

TEST_F(ShowcasePagesTest, TheScenesPageShowsTheFiveSampleScenesAndOnlyReportsWhatItWouldRun)
{
    openPage("/airbnb-scenes", {"u2", "Lakeside Rental", "airbnb"});
    ASSERT_TRUE(waitFor(QStringLiteral("scenesPage")));
    EXPECT_EQ(find(QStringLiteral("scenes.bar"))->property("title").toString(),
              QStringLiteral("Scenes - Lakeside Rental"));

    struct Scene {
        const char* id;
        const char* name;
        bool active;
    };
    // Cards scene.0 to scene.4 follow this array. Only the first two show the active marker and
    // read "Activate Scene"; the rest read "Enable Scene".
    const Scene scenes[] = {{"check_in", "Guest Check-In", true},
                            {"check_out", "Guest Check-Out", true},
                            {"cleaning", "Cleaning Mode", false},
                            {"away", "Away Mode", false},
                            {"evening", "Evening Comfort", false}};
    for (int index = 0; index < 5; ++index) {
        const Scene& scene = scenes[index];
        SCOPED_TRACE(scene.id);
        const QString card = QStringLiteral("scene.%1").arg(index);
        EXPECT_EQ(textOf(card + QStringLiteral(".name")), QString::fromLatin1(scene.name));
        EXPECT_EQ(find(card + QStringLiteral(".active")) != nullptr, scene.active);
        const QString label = scene.active ? QStringLiteral("Activate Scene") : QStringLiteral("Enable Scene");
        EXPECT_EQ(textOf(card + QStringLiteral(".buttonLabel")), label);

        click(card + QStringLiteral(".button"));
        // The snackbar names the scene's id, such as check_in, not its display name.
        EXPECT_TRUE(waitForSnackBar(QStringLiteral("Executing scene: ") + QString::fromLatin1(scene.id)));
        // Nothing else changes.
        EXPECT_EQ(textOf(card + QStringLiteral(".buttonLabel")), label);
        EXPECT_EQ(find(card + QStringLiteral(".active")) != nullptr, scene.active);
    }
    // Exactly five cards exist, so there is no scene.5.
    EXPECT_FALSE(find(QStringLiteral("scene.5")));
    // Pressing every scene button still makes no server request.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ShowcasePagesTest, CreateSceneOnlySaysItIsComing)
{
    openPage("/airbnb-scenes", {"u2", "Lakeside Rental", "airbnb"});
    click(QStringLiteral("scenes.create"));
    ASSERT_TRUE(waitFor(QStringLiteral("createSceneDialog")));
    EXPECT_EQ(find(QStringLiteral("createSceneDialog"))->property("text").toString(),
              QStringLiteral("Scene creation feature coming soon!"));
    click(QStringLiteral("createSceneDialog.ok"));
    // Pressing OK closes the dialog, leaving no modal open.
    EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
}

TEST_F(ShowcasePagesTest, ThePeriodChangesOnlyTheTextsThatNameIt)
{
    openPage("/property-analytics", {"u2", "Lakeside Rental", "airbnb"});
    ASSERT_TRUE(waitFor(QStringLiteral("analyticsPage")));
    EXPECT_EQ(find(QStringLiteral("analytics.bar"))->property("title").toString(),
              QStringLiteral("Analytics - Lakeside Rental"));
    // These rows are the same for every period and add up to the total checked below: 78.5 + 32.2
    // + 25.0 + 10.0 = 145.7 kWh.
    const QStringList energy{QStringLiteral("78.5 kWh"), QStringLiteral("32.2 kWh"), QStringLiteral("25.0 kWh"),
                             QStringLiteral("10.0 kWh")};
    for (const char* period : {"week", "month", "year"}) {
        SCOPED_TRACE(period);
        const QString name = QString::fromLatin1(period);
        // Week is selected when the page opens. Month and year are segments 1 and 2.
        if (name != QLatin1String("week"))
            click(QStringLiteral("analytics.period.%1").arg(name == QLatin1String("month") ? 1 : 2));
        // waitUntil covers the text updating after the click.
        EXPECT_TRUE(waitUntil([&] { return textOf(QStringLiteral("analytics.energy.subtitle")) == "This " + name; }));
        EXPECT_EQ(textOf(QStringLiteral("analytics.trend")), "12% lower than last " + name);
        EXPECT_EQ(textOf(QStringLiteral("analytics.savingsText")), "Smart automation saved you money this " + name);
        EXPECT_EQ(textOf(QStringLiteral("analytics.energyTotal")), QStringLiteral("145.7 kWh"));
        for (int row = 0; row < energy.size(); ++row)
            EXPECT_EQ(textOf(QStringLiteral("analytics.energyRow.%1").arg(row)), energy.at(row));
        EXPECT_EQ(textOf(QStringLiteral("analytics.healthStatus")), QStringLiteral("Excellent"));
        EXPECT_EQ(textOf(QStringLiteral("analytics.metric.0")), QStringLiteral("12/12"));
        EXPECT_EQ(textOf(QStringLiteral("analytics.metric.1")), QStringLiteral("87% avg"));
        EXPECT_EQ(textOf(QStringLiteral("analytics.metric.2")), QStringLiteral("45 days"));
        EXPECT_EQ(textOf(QStringLiteral("analytics.savingsAmount")), QStringLiteral("$127"));
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ShowcasePagesTest, OnlyARentalPropertyHasOccupancyStats)
{
    struct Case {
        const char* type;
        bool occupancy;
    };
    // "Airbnb" with a capital letter gets no occupancy, because the rental check matches the type
    // exactly.
    for (const Case& c : {Case{"airbnb", true}, Case{"home", false}, Case{"Airbnb", false}}) {
        SCOPED_TRACE(c.type);
        openPage("/property-analytics", {"u1", "Somewhere", c.type});
        ASSERT_TRUE(waitFor(QStringLiteral("analyticsPage")));
        // Waiting for the savings section first means the page is built, so the absence check
        // below cannot pass early.
        ASSERT_TRUE(waitFor(QStringLiteral("analytics.savings")));
        EXPECT_EQ(find(QStringLiteral("analytics.occupancy")) != nullptr, c.occupancy);
        if (c.occupancy) {
            EXPECT_EQ(textOf(QStringLiteral("analytics.stat.0")), QStringLiteral("78%"));
            EXPECT_EQ(textOf(QStringLiteral("analytics.stat.1")), QStringLiteral("12"));
            EXPECT_EQ(textOf(QStringLiteral("analytics.stat.2")), QStringLiteral("3.5 nights"));
            EXPECT_EQ(textOf(QStringLiteral("analytics.stat.3")), QStringLiteral("$4560"));
        }
        // The stack is reset between cases so that each page is pushed onto the same starting
        // stack.
        resetStack();
    }
}

} // namespace
