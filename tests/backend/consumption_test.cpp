// Usage figures of switch gangs: summaries, live sessions and the CSV export.

#include "backend_fixture.h"

#include <algorithm>
#include <sstream>

using nlohmann::json;
using namespace std::chrono_literals;

// Every helper here sends token_, so SetUp takes the owner's token before any test body runs.
class ConsumptionTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        token_ = ownerToken();
    }

    // The gang index goes both in the path and in the body. A mismatch between them is refused
    // with 400 (see the devices tests), so both must carry the same value. ASSERT_EQ in a void
    // helper returns only from the helper, not from the calling test.
    void switchGang(const std::string& device, int index, const char* state)
    {
        const auto answer = call("POST", "/api/devices/" + device + "/gang/" + std::to_string(index) + "/toggle",
                                 token_, json{{"gang_index", index}, {"state", state}});
        ASSERT_EQ(answer.status, 200) << answer.body;
    }

    // Returns the parsed body only, without checking the status. A refused summary therefore shows
    // up as absent fields in the caller's expectations.
    json summary(const std::string& device, const std::string& range)
    {
        return call("GET", "/api/devices/" + device + "/consumption?range=" + range, token_).json;
    }

    // Reads one entry of a summary's "series". get<double> throws if the gang or its "hours" field
    // is absent or not a number.
    static double hoursOn(const json& day, int gang) { return day["gangs"][gang]["hours"].get<double>(); }

    std::string token_;
};

// Each range counts back from the current day, 2024-05-01, with both ends included. A week is
// 2024-04-25 through 2024-05-01, which is 6 April days plus 1. A month is 2024-04-02 through
// 2024-05-01, which is 29 days plus 1.
TEST_F(ConsumptionTest, EachRangeCoversItsDays)
{
    struct Case {
        const char* range;
        size_t days;
        const char* start;
    };
    for (const auto& c :
         {Case{"day", 1, "2024-05-01"}, Case{"week", 7, "2024-04-25"}, Case{"month", 30, "2024-04-02"}}) {
        const auto s = summary("dev-living-switch", c.range);
        EXPECT_EQ(s["range"], c.range);
        EXPECT_EQ(s["start_date"], c.start) << c.range;
        EXPECT_EQ(s["end_date"], "2024-05-01");
        EXPECT_EQ(s["series"].size(), c.days) << c.range;
        // gang_totals has one entry per gang in gang order, so index 2 is the living switch's
        // third gang.
        EXPECT_EQ(s["gang_totals"].size(), 4u);
        EXPECT_EQ(s["gang_totals"][2]["gang_name"], "Ceiling Fan");
    }
    const auto month = summary("dev-living-switch", "month");
    // The month's hours summed over every gang. More than 10 holds only because the seeded demo
    // history already holds usage.
    double total = 0;
    for (const auto& g : month["gang_totals"])
        total += g["total_hours"].get<double>();
    EXPECT_GT(total, 10.0); // the demo history
}

TEST_F(ConsumptionTest, RefusedSummaries)
{
    // An unknown range and an empty range are both 400. A purifier has no gangs to count, so it is
    // 400 rather than 404. An unknown device is 404 even on the live route. With no range at all
    // the summary falls back to "day".
    EXPECT_EQ(call("GET", "/api/devices/dev-living-switch/consumption?range=year", token_).status, 400);
    const auto purifier = call("GET", "/api/devices/dev-living-purifier/consumption?range=day", token_);
    EXPECT_EQ(purifier.status, 400);
    EXPECT_EQ(call("GET", "/api/devices/dev-nowhere/consumption/live", token_).status, 404);
    EXPECT_EQ(call("GET", "/api/devices/dev-living-switch/consumption?range=", token_).status, 400);
    EXPECT_EQ(call("GET", "/api/devices/dev-living-switch/consumption", token_).json["range"], "day");
}

TEST_F(ConsumptionTest, TimeOnIsCountedWhileAGangRunsAndAfterItStops)
{
    // Gang 1 may already have hours today from the demo history, so the figure is taken first and
    // only the difference is checked.
    const double before = hoursOn(summary("dev-living-switch", "day")["series"][0], 1);
    switchGang("dev-living-switch", 1, "on");
    advance(90min);
    const auto running = summary("dev-living-switch", "day");
    // 90 minutes of running adds 1.5 hours to today while the gang is still on. The running
    // session is counted up to the current time, not only once it ends.
    EXPECT_NEAR(hoursOn(running["series"][0], 1), before + 1.5, 1e-9);
    bool listed = false;
    for (const auto& session : running["active_sessions"]) {
        if (session["gang_index"] == 1) {
            listed = true;
            // The clock starts at 10:00 on 2024-05-01, and 90 minutes have passed since the
            // switch.
            EXPECT_EQ(session["duration_minutes"], 90.0);
            EXPECT_EQ(session["started_at"], "2024-05-01T10:00:00.000Z");
            EXPECT_EQ(session["gang_name"], "Floor Lamp");
        }
    }
    EXPECT_TRUE(listed);

    switchGang("dev-living-switch", 1, "off");
    advance(60min);
    // Another 60 minutes with the gang off adds nothing, so the figure stays at before + 1.5.
    EXPECT_NEAR(hoursOn(summary("dev-living-switch", "day")["series"][0], 1), before + 1.5, 1e-9);
    for (const auto& session : listOf("/api/devices/dev-living-switch/consumption/live", token_, "active_sessions"))
        EXPECT_NE(session["gang_index"], 1);
}

TEST_F(ConsumptionTest, ASessionOverMidnightCountsOnBothDays)
{
    // 10:00 plus 13 hours puts the clock at 23:00 on the first day.
    advance(13h); // 23:00
    switchGang("dev-guest-switch", 0, "on");
    advance(3h); // 02:00 the next day
    switchGang("dev-guest-switch", 0, "off");
    const auto week = summary("dev-guest-switch", "week");
    const auto& series = week["series"];
    // The week ends on the new current day, so the last entry is 2024-05-02. The 3-hour session
    // splits into 1 hour before midnight and 2 hours after.
    ASSERT_EQ(series.back()["date"], "2024-05-02");
    EXPECT_NEAR(hoursOn(series.back(), 0), 2.0, 1e-9);
    EXPECT_EQ(series[series.size() - 2]["date"], "2024-05-01");
    EXPECT_NEAR(hoursOn(series[series.size() - 2], 0), 1.0, 1e-9);
}

TEST_F(ConsumptionTest, TheExportIsCsvWithOneLinePerDayAndGang)
{
    auto gangs = ownerDevice(token_, "dev-guest-switch")["status"]["gangs"];
    // A comma and quotes in the name force CSV quoting. The field must come out as "Light,
    // ""main""", with each inner quote doubled.
    gangs[0]["name"] = "Light, \"main\"";
    ASSERT_EQ(call("PUT", "/api/devices/dev-guest-switch", token_, json{{"gangs", gangs}}).status, 200);
    const auto answer =
        call("GET", "/api/devices/dev-guest-switch/consumption/export?start=2024-04-29&end=2024-05-01", token_);
    ASSERT_EQ(answer.status, 200) << answer.body;
    // rfind(x, 0) == 0 is a prefix test, so a charset parameter after text/csv is still accepted.
    EXPECT_EQ(answer.contentType.rfind("text/csv", 0), 0u);
    std::vector<std::string> lines;
    std::stringstream text(answer.body);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    // One header line plus 3 days (04-29, 04-30 and 05-01, both ends included) times 2 gangs. Rows
    // go by date, then by gang index.
    ASSERT_EQ(lines.size(), 1u + 3 * 2);
    EXPECT_EQ(lines[0], "date,gang_index,gang_name,hours");
    // Only the prefix is compared, because the hours at the end depend on the demo history.
    EXPECT_EQ(lines[1].rfind("2024-04-29,0,\"Light, \"\"main\"\"\",", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("2024-04-29,1,Fan,", 0), 0u) << lines[2];
    EXPECT_EQ(lines.back().rfind("2024-05-01,1,Fan,", 0), 0u);

    const auto byDefault = call("GET", "/api/devices/dev-guest-switch/consumption/export", token_);
    // Without start and end the export spans 30 days, like the month summary, giving 1 + 60 = 61
    // newlines. This count holds only if every line, the last one included, ends in a newline.
    EXPECT_EQ(std::count(byDefault.body.begin(), byDefault.body.end(), '\n'), 1 + 30 * 2);
}

TEST_F(ConsumptionTest, RefusedExports)
{
    // The cases are a reversed range, a word instead of a date, month 13, and a span of more than
    // a year. Each must be refused with a non-empty message.
    for (const char* query : {"?start=2024-05-02&end=2024-05-01", "?start=yesterday", "?end=2024-13-01",
                              "?start=2023-01-01&end=2024-05-01"}) {
        const auto answer =
            call("GET", std::string("/api/devices/dev-guest-switch/consumption/export") + query, token_);
        EXPECT_EQ(answer.status, 400) << query;
        EXPECT_FALSE(answer.message().empty()) << query;
    }
}
