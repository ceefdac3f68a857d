/*
 * Checks the pure helpers behind the reminder and automation screens: filtering and sorting stored
 * lists, and the labels, tones, icons and texts the cards show. Every time-based case is measured
 * against the fixed kNow rather than the clock. Reminder and automation times are stored as UTC,
 * as the backend sends them, and formatted back in local time. Filters on status, action and
 * trigger compare without case; device and room ids must match exactly.
 */
#include "features/reminders/action_lists.h"

#include <gtest/gtest.h>

namespace {

using reminders::AutomationFilters;
using reminders::ReminderFilters;
using reminders::SortChoice;

// A fixed local instant lets "Today", "Overdue" and relative days be checked independently of when
// the suite runs.
const QDateTime kNow = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::LocalTime);

core::Reminder reminder(const QString& id, const QString& name, const QString& status, const QString& action,
                        const QString& deviceId, const QDateTime& scheduled, const QDateTime& created = kNow)
{
    core::Reminder r;
    r.id = id;
    r.name = name;
    r.status = status;
    r.action = action;
    r.deviceId = deviceId;
    // Times are converted to UTC here because the functions under test receive backend times in
    // that form.
    r.scheduledTime = scheduled.toUTC();
    r.createdAt = created.toUTC();
    return r;
}

core::Automation automation(const QString& id, const QString& name, const QString& status, const QString& trigger,
                            const QString& actionType, const QString& roomId)
{
    core::Automation a;
    a.id = id;
    a.name = name;
    a.status = status;
    a.triggerType = trigger;
    a.actionType = actionType;
    a.roomId = roomId;
    a.createdAt = kNow.toUTC();
    return a;
}

template <typename T>
QStringList idsOf(const QList<T>& items)
{
    QStringList ids;
    for (const T& item : items)
        ids.append(item.id);
    return ids;
}

// The scheduled times are b at −1 h, a at +1 h and c at +2 h, and the creation times are b −3
// days, c −2 days and a −1 day; the sort cases below follow from these.
QList<core::Reminder> sampleReminders()
{
    return {
        reminder("a", "beta", "Scheduled", "ON", "dev-1", kNow.addSecs(3600), kNow.addDays(-1)),
        reminder("b", "Alpha", "executed", "off", "dev-2", kNow.addSecs(-3600), kNow.addDays(-3)),
        reminder("c", "Zulu", "failed", "on", "dev-1", kNow.addSecs(7200), kNow.addDays(-2)),
    };
}

TEST(ReminderList, FiltersCompareStatusAndActionWithoutCaseAndTheDeviceExactly)
{
    struct Case {
        const char* name;
        ReminderFilters filters;
        QStringList expected;
    };
    // The cases sort by executeAt ascending, so with no filters the order is b, a, c by time.
    const std::vector<Case> cases{
        {"none", {}, {"b", "a", "c"}},
        {"status in other case", {QStringLiteral("SCHEDULED"), std::nullopt, std::nullopt}, {"a"}},
        {"action on", {std::nullopt, QStringLiteral("on"), std::nullopt}, {"a", "c"}},
        {"device", {std::nullopt, std::nullopt, QStringLiteral("dev-1")}, {"a", "c"}},
        {"device differs in case", {std::nullopt, std::nullopt, QStringLiteral("DEV-1")}, {}},
        {"all three", {QStringLiteral("failed"), QStringLiteral("on"), QStringLiteral("dev-1")}, {"c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(reminders::filteredAndSortedReminders(sampleReminders(), c.filters,
                                                              {QStringLiteral("executeAt"), true})),
                  c.expected);
    }
}

TEST(ReminderList, SortsByEachKeyInBothDirectionsAndLeavesTheStoredListAlone)
{
    struct Case {
        QString key;
        bool ascending;
        QStringList expected;
    };
    // Name sorting compares character codes, so capitals come before lowercase. Sorting by an
    // unknown key descending gives c, a, b, the same as executeAt descending.
    const std::vector<Case> cases{
        {QStringLiteral("name"), true, {"b", "c", "a"}}, // capitals first: Alpha, Zulu, beta
        {QStringLiteral("name"), false, {"a", "c", "b"}},
        {QStringLiteral("executeAt"), true, {"b", "a", "c"}},
        {QStringLiteral("createdAt"), true, {"b", "c", "a"}},
        {QStringLiteral("status"), true, {"a", "b", "c"}}, // "Scheduled" < "executed" < "failed"
        {QStringLiteral("unknown"), false, {"c", "a", "b"}},
    };
    const QList<core::Reminder> stored = sampleReminders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(idsOf(reminders::filteredAndSortedReminders(stored, {}, {c.key, c.ascending})), c.expected);
    }
    // The stored list keeps its order, so the function sorts a copy rather than the list it is
    // given.
    EXPECT_EQ(idsOf(stored), QStringList({"a", "b", "c"}));
}

TEST(AutomationList, FiltersAndSortsByEachKey)
{
    QList<core::Automation> stored{
        automation("1", "alpha", "Active", "temperature", "turn_on", "room-1"),
        automation("2", "Zeta", "paused", "HUMIDITY", "turn_off", "room-2"),
        automation("3", "Mid", "active", "temperature", "set_temperature", "room-1"),
    };
    // Automation 1 last triggered at kNow, 3 a day earlier, and 2 never. Their trigger counts are
    // 10, 100 and 9, and creation times are now, +1 day and −5 days.
    stored[0].lastTriggered = kNow.toUTC();
    stored[0].triggerCount = 10;
    stored[1].triggerCount = 9;
    stored[2].lastTriggered = kNow.addDays(-1).toUTC();
    stored[2].triggerCount = 100;
    stored[1].createdAt = kNow.addDays(-5).toUTC();
    stored[2].createdAt = kNow.addDays(1).toUTC();

    // "active" matches both "Active" and "active". Sorting by name puts "Mid" before "alpha"
    // because capitals come first.
    EXPECT_EQ(idsOf(reminders::filteredAndSortedAutomations(
                  stored, {QStringLiteral("active"), std::nullopt, std::nullopt, std::nullopt}, {"name", true})),
              QStringList({"3", "1"}));
    EXPECT_EQ(idsOf(reminders::filteredAndSortedAutomations(
                  stored, {std::nullopt, QStringLiteral("humidity"), std::nullopt, std::nullopt}, {"name", true})),
              QStringList({"2"}));
    // The action type matches without case, and the room id narrows the result to automation 3.
    EXPECT_EQ(idsOf(reminders::filteredAndSortedAutomations(
                  stored, {std::nullopt, std::nullopt, QStringLiteral("SET_TEMPERATURE"), QStringLiteral("room-1")},
                  {"name", true})),
              QStringList({"3"}));

    struct Case {
        QString key;
        bool ascending;
        QStringList expected;
    };
    // The trigger counts sort as numbers, so 9 < 10 < 100 rather than the text order "10" < "100"
    // < "9". An unknown key gives the same order as name ascending.
    const std::vector<Case> cases{
        {QStringLiteral("name"), true, {"3", "2", "1"}}, // Mid, Zeta, alpha
        {QStringLiteral("created"), true, {"2", "1", "3"}},
        {QStringLiteral("lastTriggered"), true, {"2", "3", "1"}}, // never triggered first
        {QStringLiteral("lastTriggered"), false, {"1", "3", "2"}},
        {QStringLiteral("triggerCount"), true, {"2", "1", "3"}}, // 9 < 10 < 100 as numbers
        {QStringLiteral("other"), true, {"3", "2", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(idsOf(reminders::filteredAndSortedAutomations(stored, {}, {c.key, c.ascending})), c.expected);
    }
}

TEST(ReminderCard, StatusLooksByStatusAndTime)
{
    struct Case {
        const char* status;
        int secondsFromNow;
        const char* label;
        const char* tone;
        const char* icon;
    };
    // Status is matched without case. A "scheduled" reminder whose time has passed is labelled
    // Overdue, and any other status with a future time is labelled Scheduled.
    const std::vector<Case> cases{
        {"EXECUTED", -60, "Executed", "green", "check_circle"},
        {"cancelled", 60, "Cancelled", "grey", "cancel"},
        {"Failed", 60, "Failed", "red", "error"},
        {"scheduled", -60, "Overdue", "orange", "schedule"},
        {"pending", 60, "Scheduled", "primary", "alarm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const auto look = reminders::reminderStatusLook(
            reminder("x", "x", QString::fromLatin1(c.status), "on", "d", kNow.addSecs(c.secondsFromNow)), kNow);
        EXPECT_EQ(look.label, QString::fromLatin1(c.label));
        EXPECT_EQ(look.tone, QString::fromLatin1(c.tone));
        EXPECT_EQ(look.icon, QString::fromLatin1(c.icon));
    }
}

TEST(ReminderCard, TimeTextsNameTheDayByLocalDates)
{
    struct Case {
        QDateTime instant;
        const char* expected;
    };
    const QDate today = kNow.date();
    // Within one day of today the text names the day. Further out it shows month/day, so two days
    // ahead of 10 March reads "03/12".
    const std::vector<Case> cases{
        {QDateTime(today, QTime(19, 15), Qt::LocalTime), "Today at 19:15"},
        {QDateTime(today, QTime(0, 0), Qt::LocalTime), "Today at 00:00"},
        {QDateTime(today.addDays(1), QTime(7, 5), Qt::LocalTime), "Tomorrow at 07:05"},
        {QDateTime(today.addDays(-1), QTime(23, 59), Qt::LocalTime), "Yesterday at 23:59"},
        {QDateTime(today.addDays(2), QTime(9, 30), Qt::LocalTime), "03/12 at 09:30"},
        {QDateTime(QDate(2025, 11, 4), QTime(6, 0), Qt::LocalTime), "11/04 at 06:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The backend's times arrive as UTC; the text is local.
        EXPECT_EQ(reminders::formatDateTime(c.instant.toUTC(), kNow), QString::fromLatin1(c.expected));
    }
}

TEST(ReminderCard, GangTextsAndDeviceNames)
{
    // Gang indices are zero-based, so index 2 reads "Gang 3". Two or more indices give a count,
    // and an empty list or no list gives an empty text.
    EXPECT_EQ(reminders::reminderGangText(QList<qint64>{2}), QStringLiteral("Gang 3"));
    EXPECT_EQ(reminders::reminderGangText(QList<qint64>{0, 1}), QStringLiteral("2 gangs"));
    EXPECT_EQ(reminders::reminderGangText(QList<qint64>{}), QString());
    EXPECT_EQ(reminders::reminderGangText(std::nullopt), QString());

    core::Device lamp;
    lamp.id = QStringLiteral("dev-1");
    lamp.name = QStringLiteral("Lamp");
    EXPECT_EQ(reminders::reminderDeviceName(reminder("x", "x", "scheduled", "on", "dev-1", kNow), {lamp}),
              QStringLiteral("Lamp"));
    // An id not among the given devices falls back to "Unknown Device".
    EXPECT_EQ(reminders::reminderDeviceName(reminder("x", "x", "scheduled", "on", "dev-9", kNow), {lamp}),
              QStringLiteral("Unknown Device"));
}

TEST(AutomationCard, StatusTriggerAndDescription)
{
    struct StatusCase {
        const char* status;
        const char* label;
        const char* tone;
        const char* toggled;
    };
    // An unrecognised status still reads Active but with the primary tone. Toggling turns an
    // active automation to "paused" and every other status to "active".
    for (const StatusCase& c : std::vector<StatusCase>{{"Active", "Active", "green", "paused"},
                                                       {"paused", "Paused", "orange", "active"},
                                                       {"disabled", "Disabled", "grey", "active"},
                                                       {"weird", "Active", "primary", "active"}}) {
        SCOPED_TRACE(c.status);
        const core::Automation a = automation("1", "n", QString::fromLatin1(c.status), "temperature", "turn_on", "r");
        EXPECT_EQ(reminders::automationStatusLook(a).label, QString::fromLatin1(c.label));
        EXPECT_EQ(reminders::automationStatusLook(a).tone, QString::fromLatin1(c.tone));
        EXPECT_EQ(reminders::toggledAutomationStatus(a), QString::fromLatin1(c.toggled));
    }

    core::Automation hot = automation("1", "n", "active", "Temperature", "turn_on", "room-k");
    hot.condition = QStringLiteral("above");
    hot.threshold = 25;
    // The trigger type matches without case, and the threshold is printed with one decimal, so 25
    // becomes "25.0".
    EXPECT_EQ(reminders::automationTriggerText(hot), QStringLiteral("When temp above 25.0°C"));
    core::Automation damp = automation("2", "n", "active", "humidity", "turn_off", "room-x");
    damp.condition = QStringLiteral("equals");
    damp.threshold = 22.5;
    EXPECT_EQ(reminders::automationTriggerText(damp), QStringLiteral("When humidity equals 22.5%"));
    damp.threshold.reset();
    // Without a threshold, a dash takes the number's place.
    EXPECT_EQ(reminders::automationTriggerText(damp), QStringLiteral("When humidity equals —%"));
    EXPECT_EQ(reminders::automationTriggerText(automation("3", "n", "active", "motion", "turn_on", "r")),
              QStringLiteral("Custom trigger"));
    EXPECT_EQ(reminders::automationTriggerIcon(QStringLiteral("motion")), QStringLiteral("directions_run"));
    EXPECT_EQ(reminders::automationTriggerIcon(QStringLiteral("time")), QStringLiteral("automation"));

    core::Room kitchen;
    kitchen.id = QStringLiteral("room-k");
    kitchen.name = QStringLiteral("Kitchen");
    EXPECT_EQ(reminders::automationDescription(hot, {kitchen}), QStringLiteral("Kitchen • turn_on"));
    // A room id not in the list gives "Unknown" before the action type.
    EXPECT_EQ(reminders::automationDescription(damp, {kitchen}), QStringLiteral("Unknown • turn_off"));
}

} // namespace
