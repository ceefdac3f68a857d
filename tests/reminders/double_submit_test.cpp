// A second press of a creating page's button while its creation is out sends nothing: the
// backend stores one record.
#include "actions_screen_test.h"

#include "features/reminders/add_automation_page_state.h"
#include "features/reminders/add_reminder_page_state.h"
#include "material/navigation/navigator.h"

#include <functional>

namespace {

using testsupport::AnswerGate;
using testsupport::ScriptedResponse;

// Declared ahead so SubmitCase can hold a step that takes the fixture by reference.
class DoubleSubmitTest;

struct SubmitCase {
    const char* name;
    const char* createPath;
    // Opens the page from the tab and fills it; the name of the button that creates.
    std::function<QString(DoubleSubmitTest&)> fill;
};

// Lets GoogleTest print a case by its name in failure messages instead of raw bytes.
void PrintTo(const SubmitCase& value, std::ostream* out) { *out << value.name; }

// The using-declarations place the base's helpers in this class's public section, so the free fill
// functions can call them through a DoubleSubmitTest reference.
class DoubleSubmitTest : public testsupport::ActionsScreenTest, public ::testing::WithParamInterface<SubmitCase> {
public:
    // For the table's steps.
    using ActionsScreenTest::click;
    using ActionsScreenTest::enterText;
    using ActionsScreenTest::openTab;
    using ActionsScreenTest::selectSubTab;
    using ActionsScreenTest::waitFor;
};

// Returns an empty text when the tab or the page does not come up, which the test's non-empty
// check turns into a failure.
QString fillReminder(DoubleSubmitTest& test)
{
    if (!test.openTab())
        return {};
    test.click(QStringLiteral("reminders.add"));
    if (!test.waitFor(QStringLiteral("addReminderPage")))
        return {};
    test.click(QStringLiteral("addReminder.device.dev-purifier"));
    test.enterText(QStringLiteral("addReminder.name"), QStringLiteral("Night air"));
    return QStringLiteral("addReminder.save");
}

QString fillAutomation(DoubleSubmitTest& test)
{
    reminders::RemindersScreenState* tab = test.openTab();
    if (!tab || !test.selectSubTab(tab, 1))
        return {};
    test.click(QStringLiteral("reminders.add"));
    QQuickItem* page = test.waitFor(QStringLiteral("addAutomationPage"));
    // The room and device are chosen on the page's state object directly rather than by clicks.
    auto* state = page ? page->findChild<reminders::AddAutomationPageState*>() : nullptr;
    if (!state)
        return {};
    test.enterText(QStringLiteral("addAutomation.name"), QStringLiteral("Cool down"));
    state->selectRoom(QStringLiteral("room-living"));
    state->selectDevice(QStringLiteral("dev-fan"));
    return QStringLiteral("addAutomation.create");
}

// Counts only POST requests to the path, so list loads that GET the same path are left out.
std::size_t creations(const testsupport::TestHttpServer& server, const char* path)
{
    std::size_t count = 0;
    for (const auto& request : server.requestsTo(path))
        count += request.method == "POST" ? 1 : 0;
    return count;
}

TEST_P(DoubleSubmitTest, TwoQuickPressesStoreOneRecord)
{
    const SubmitCase& row = GetParam();
    AnswerGate gate;
    // The gate holds the 201 answer back, keeping the first creation outstanding while the second
    // press lands.
    server.respond("POST", row.createPath, gate.hold(ScriptedResponse::json(201, "{}")));
    const QString button = row.fill(*this);
    ASSERT_FALSE(button.isEmpty());
    QQuickItem* target = waitFor(button);
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->isEnabled());
    // The click point is the button's centre mapped to scene coordinates, which the window-level
    // double click expects.
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QTest::mouseDClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre);
    // Exactly one held request means the first press got through. The 100 ms pause gives a second
    // request time to arrive before counting.
    ASSERT_TRUE(waitUntil([&] { return gate.waiting() == 1; }));
    QTest::qWait(100);
    EXPECT_EQ(creations(server, row.createPath), 1u);

    // Once answered, the page pops back to depth 1. The count is checked again in case a press was
    // queued behind the answer.
    gate.release();
    EXPECT_TRUE(waitUntil([&] { return navigator->depth() == 1; })) << "the created record closes the page";
    EXPECT_EQ(creations(server, row.createPath), 1u);
}

// The name generator gives each instance its case name, reminder or automation.
INSTANTIATE_TEST_SUITE_P(Pages, DoubleSubmitTest,
                         ::testing::Values(SubmitCase{"reminder", "/api/reminders", fillReminder},
                                           SubmitCase{"automation", "/api/automation", fillAutomation}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
