/*
 * Tests the device consumption page in two parts: first the text helpers for start times, gang
 * labels and hour values, then the page itself, opened over a scripted server that answers the
 * summary, live and export endpoints. openUsage pushes the page for one fixed switch and waits
 * until its state object stops loading. For that reason each test scripts its responses with
 * serveSummary or server.respond before it opens the page. The tests then read the state's
 * properties, the named items on screen, the clipboard and the snack bar text.
 */
#include "devices_fixture.h"

#include "features/devices/consumption_text.h"
#include "features/devices/device_variant.h"
#include "features/devices/orvane_consumption_page_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

using testsupport::ScriptedResponse;

// The summary has a named gang and an unnamed gang with zero hours, two days (the second with no
// gang entries) and one running session. For example, the total of 3.456 shows as Light: 3.46h,
// and the unnamed index 1 shows as Gang 2: 0.00h.
const std::string kSummary = R"({
  "start_date":"2024-05-01","end_date":"2024-05-07",
  "gang_totals":[{"gang_name":"Light","gang_index":0,"total_hours":3.456},{"gang_index":1,"total_hours":0}],
  "series":[{"date":"2024-05-01","gangs":[{"gang_name":"Light","gang_index":0,"hours":1.5},{"gang_index":1,"hours":0}]},
            {"date":"2024-05-02","gangs":[]}],
  "active_sessions":[{"gang_name":"Light","gang_index":0,"duration_minutes":12,"started_at":"2024-05-01T08:00:00Z"}]
})";

TEST(ConsumptionText, StartTimesReadInIndiaStandardTime)
{
    // Start times are shown in India Standard Time, which is UTC+5:30. A time of 08:00 marked Z,
    // or with no zone, or with fractional seconds, becomes 1:30 PM. An explicit +05:30 stays at
    // 8:00 AM. A time of 20:45 at -01:00 is 21:45 UTC, which becomes 3:15 AM. Text that does not
    // parse, including the empty string, comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-05-01T08:00:00Z", "1:30 PM"},
        {"2024-05-01T08:00:00", "1:30 PM"},
        {"2024-05-01T08:00:00.123456", "1:30 PM"},
        {"2024-05-01T08:00:00+05:30", "8:00 AM"},
        {"2024-05-01T20:45:00-01:00", "3:15 AM"},
        {"yesterday", "yesterday"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(devices::formatToIST(QString::fromUtf8(text)), QString::fromUtf8(shown)) << text;
}

TEST(ConsumptionText, GangLabelsAndNumbers)
{
    using devices::ConsumptionRecord;
    // Gang labels count from one: gang_index 2 reads Gang 3, and a record with no index reads Gang
    // 1. A record without hours formats as 0.00h, and 12 minutes reads 12.0.
    EXPECT_EQ(devices::consumptionGangLabel(ConsumptionRecord::parse(R"({"gang_index":2})")), QStringLiteral("Gang 3"));
    EXPECT_EQ(devices::consumptionGangLabel(ConsumptionRecord::parse(R"({})")), QStringLiteral("Gang 1"));
    EXPECT_EQ(devices::gangHoursText(ConsumptionRecord::parse(R"({"gang_name":"Fan"})"), "hours"),
              QStringLiteral("Fan: 0.00h"));
    EXPECT_EQ(devices::minutesText(12), QStringLiteral("12.0"));
}

class ConsumptionPageTest : public testsupport::DevicesTest {
protected:
    // Pushes the page for a switch with id sw, and that id forms every request path below. It
    // returns null if the page or its state is missing or if loading never ends, so callers assert
    // on the result.
    devices::OrvaneConsumptionPageState* openUsage()
    {
        core::Device device;
        device.id = QStringLiteral("sw");
        device.name = QStringLiteral("Living Switch");
        device.type = QStringLiteral("orvane");
        QQuickItem* page = showPage(QStringLiteral("qrc:/Draviks/Devices/OrvaneConsumptionPage.qml"),
                                    {{QStringLiteral("device"), QVariant::fromValue(device)}});
        if (!page)
            return nullptr;
        auto* state = page->findChild<devices::OrvaneConsumptionPageState*>();
        if (!state || !waitUntil([&] { return !state->loading(); }))
            return nullptr;
        return state;
    }

    // Scripts the summary answer. A later call replaces the earlier one, which is how the retry
    // test turns a failure into a success.
    void serveSummary(int status, const std::string& body)
    {
        server.respond("GET", "/api/devices/sw/consumption", ScriptedResponse::json(status, body));
    }
};

TEST_F(ConsumptionPageTest, ShowsTotalsDaysAndRunningGangs)
{
    serveSummary(200, kSummary);
    auto* state = openUsage();
    ASSERT_TRUE(state);
    // The first load asks for the day range without any range being chosen.
    EXPECT_EQ(server.requestsTo("/api/devices/sw/consumption").at(0).queryItems().at("range"), "day");
    EXPECT_EQ(state->rangeLine(), QStringLiteral("2024-05-01 → 2024-05-07"));
    EXPECT_EQ(state->gangTotals(), (QStringList{"Light: 3.46h", "Gang 2: 0.00h"}));
    const QVariantList days = state->days();
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days.at(0).toMap().value("chips").toStringList(), QStringList{"Light: 1.50h"});
    EXPECT_TRUE(days.at(1).toMap().value("chips").toStringList().isEmpty());
    ASSERT_TRUE(waitFor("consumption.session.0.activeFor"));
    // The 12 minutes show with one decimal, and the 08:00Z start reads 1:30 PM, as in the
    // conversion cases above.
    EXPECT_EQ(textOf("consumption.session.0.activeFor"), QStringLiteral("Active for 12.0 min"));
    EXPECT_EQ(textOf("consumption.session.0.turnedOnAt"), QStringLiteral("Turned on at 1:30 PM"));
    EXPECT_EQ(textOf("consumption.deviceName"), QStringLiteral("Living Switch"));
    // Once the summary has loaded, the live timer runs every 30000 ms, which is 30 seconds.
    EXPECT_TRUE(state->liveTimer().isActive());
    EXPECT_EQ(state->liveTimer().interval(), 30000);
    grab(QStringLiteral("devices-usage.png"));
}

TEST_F(ConsumptionPageTest, OneDayRangeShowsOneDateAndNoHistoryBox)
{
    // When start and end are the same, one date shows instead of a range. With no series and no
    // sessions, both of the empty boxes appear.
    serveSummary(200, R"({"start_date":"2024-05-01","end_date":"2024-05-01"})");
    auto* state = openUsage();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->rangeLine(), QStringLiteral("2024-05-01"));
    EXPECT_TRUE(waitFor("consumption.noHistory"));
    EXPECT_TRUE(waitFor("consumption.noSessions"));
}

TEST_F(ConsumptionPageTest, AnotherRangeLoadsWithoutRestartingTheLiveTimer)
{
    serveSummary(200, kSummary);
    auto* state = openUsage();
    ASSERT_TRUE(state);
    // The wait lets the timer run down, so a restart would show up as a remaining time above the
    // one read here.
    QTest::qWait(300);
    const int remaining = state->liveTimer().remainingTime();
    click("consumption.range.week");
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("/api/devices/sw/consumption").size() == 2; }));
    EXPECT_EQ(server.requestsTo("/api/devices/sw/consumption").at(1).queryItems().at("range"), "week");
    ASSERT_TRUE(waitUntil([&] { return !state->loading(); }));
    // A remaining time no higher than before means that loading another range did not restart the
    // timer.
    EXPECT_LE(state->liveTimer().remainingTime(), remaining);
    // The chosen chip again does nothing.
    ASSERT_TRUE(waitFor("consumption.range.week"));
    click("consumption.range.week");
    QTest::qWait(100);
    // The count stays at two: the initial day load plus the week load.
    EXPECT_EQ(server.requestsTo("/api/devices/sw/consumption").size(), 2u);
}

TEST_F(ConsumptionPageTest, AFailedLoadShowsTheSentenceAndTriesAgain)
{
    serveSummary(500, "{}");
    auto* state = openUsage();
    ASSERT_TRUE(state);
    // A 500 on the summary switches the body to its error state, and the page shows the generic
    // error sentence.
    EXPECT_EQ(state->body(), QStringLiteral("error"));
    EXPECT_EQ(textOf("consumption.error"), QStringLiteral("An unexpected error occurred. Please try again."));
    serveSummary(200, kSummary);
    // The retry asks the server again and now gets the 200 summary scripted just before it.
    click("consumption.tryAgain");
    ASSERT_TRUE(waitUntil([&] { return state->body() == QStringLiteral("summary"); }));
}

TEST_F(ConsumptionPageTest, LiveRefreshReplacesSessionsAndIgnoresFailures)
{
    serveSummary(200, kSummary);
    // The live answer holds one session for index 1 that started at 08:00 +05:30. The refreshed
    // row therefore reads Gang 2, 8:00 AM and 3.4 min, and it replaces the summary's Light
    // session.
    server.respond("GET", "/api/devices/sw/consumption/live",
                   ScriptedResponse::json(200, R"({"active_sessions":[{"gang_index":1,"duration_minutes":3.4,
                                                   "started_at":"2024-05-01T08:00:00+05:30"}]})"));
    auto* state = openUsage();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor("consumption.liveRefresh"));
    click("consumption.liveRefresh");
    ASSERT_TRUE(
        waitUntil([&] { return state->sessions().value(0).toMap().value("title") == QStringLiteral("Gang 2"); }));
    EXPECT_EQ(state->sessions().value(0).toMap().value("turnedOnAt"), QStringLiteral("Turned on at 8:00 AM"));
    EXPECT_EQ(state->sessions().value(0).toMap().value("activeFor"), QStringLiteral("Active for 3.4 min"));

    // A failing live refresh keeps the previous session list and shows no snack bar.
    server.respond("GET", "/api/devices/sw/consumption/live", ScriptedResponse::json(500, "{}"));
    click("consumption.liveRefresh");
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("/api/devices/sw/consumption/live").size() == 2; }));
    QTest::qWait(100);
    EXPECT_EQ(state->sessions().size(), 1);
    EXPECT_TRUE(snackBarText().isEmpty());
}

TEST_F(ConsumptionPageTest, ExportsTheRangeAsCsvAndTheRangeLine)
{
    serveSummary(200, kSummary);
    // The export answers with CSV text, which lands on the clipboard exactly as sent.
    server.respond(
        "GET", "/api/devices/sw/consumption/export",
        ScriptedResponse::text(200, "date,gang_index,gang_name,hours\n2024-05-01,0,Light,1.5\n", "text/csv"));
    auto* state = openUsage();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor("consumption.copyCsv"));
    click("consumption.copyCsv");
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("CSV copied to clipboard. Paste it into any editor or sheet app."));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("date,gang_index,gang_name,hours\n2024-05-01,0,Light,1.5\n"));
    const auto query = server.requestsTo("/api/devices/sw/consumption/export").at(0).queryItems();
    // The export query carries the start and end dates from the loaded summary.
    EXPECT_EQ(query.at("start"), "2024-05-01");
    EXPECT_EQ(query.at("end"), "2024-05-07");
    EXPECT_FALSE(state->exporting());

    // Copying the range sends no request. The copied line joins the range line and the device
    // name, and its snack bar is awaited for up to 6000 ms.
    click("consumption.copyRange");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Range 2024-05-01 → 2024-05-07 • Living Switch"));
    EXPECT_TRUE(waitUntil([&] { return snackBarText() == QStringLiteral("Date range copied"); }, 6000));
}

TEST_F(ConsumptionPageTest, WhileExportingTheRingStandsBeforeTheLabel)
{
    serveSummary(200, kSummary);
    // A stalled export never answers, which keeps the page in its exporting state so the button's
    // layout can be measured.
    server.respond("GET", "/api/devices/sw/consumption/export", ScriptedResponse::stalled());
    auto* state = openUsage();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor("consumption.copyCsv"));
    click("consumption.copyCsv");
    ASSERT_TRUE(waitUntil([&] { return state->exporting(); }));
    QQuickItem* ring = waitFor("consumption.copyCsv.progress");
    QQuickItem* content = find("consumption.copyCsv.content");
    ASSERT_TRUE(ring && content);
    QQuickItem* label = nullptr;
    for (QQuickItem* child : content->childItems()) {
        if (child->property("text").toString() == QStringLiteral("Preparing..."))
            label = child;
    }
    ASSERT_TRUE(label);
    // The positions are compared in scene x: the ring's right edge must not pass the label's left
    // edge, and the label must end inside the button.
    const qreal ringRight = ring->mapToScene(QPointF(ring->width(), 0)).x();
    EXPECT_LE(ringRight, label->mapToScene(QPointF(0, 0)).x());
    QQuickItem* button = find("consumption.copyCsv");
    EXPECT_LE(label->mapToScene(QPointF(label->width(), 0)).x(), button->mapToScene(QPointF(button->width(), 0)).x());
    grab(QStringLiteral("consumption-exporting-dark.png"));
}

TEST_F(ConsumptionPageTest, AFailedExportLeavesTheClipboardAlone)
{
    serveSummary(200, kSummary);
    server.respond("GET", "/api/devices/sw/consumption/export", ScriptedResponse::text(500, "nope"));
    // The clipboard is filled first, so the test can show that a failed export leaves it
    // untouched.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    auto* state = openUsage();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor("consumption.copyCsv"));
    click("consumption.copyCsv");
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("Export failed: An unexpected error occurred. Please try again."));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

} // namespace
