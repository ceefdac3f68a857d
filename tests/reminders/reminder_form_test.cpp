/*
 * Tests the reminder form's helpers: when a chosen clock time falls next, how choices become a
 * core::Reminder, delay texts, which devices the form lists, and the gang texts, icons and name
 * hints. Times are built in local time and compared after conversion to UTC. Devices come from a
 * builder that names each one after its id, and the default name hints echo that name.
 */
#include "features/reminders/reminder_form.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Json = core::Device::Json;

// The name is the id plus " name", so "dev" becomes "dev name". gangs stays unset unless given,
// which is not the same as an empty list.
core::Device device(const QString& id, const QString& type, bool connected, std::optional<QString> roomId,
                    std::optional<QList<Json>> gangs = std::nullopt)
{
    core::Device d;
    d.id = id;
    d.name = id + QStringLiteral(" name");
    d.type = type;
    d.isConnected = connected;
    d.roomId = std::move(roomId);
    d.gangs = std::move(gangs);
    return d;
}

QDateTime local(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 5, day), QTime(hour, minute), Qt::LocalTime);
}

TEST(ReminderSchedule, TheNextStartOfTheChosenMinuteFromNow)
{
    struct Case {
        const char* name;
        QDateTime now;
        QTime chosen;
        QDateTime expected;
    };
    // Twenty seconds into 10:00, so the 10:00 minute has already begun.
    const QDateTime atTen = local(4, 10, 0).addSecs(20);
    // Traced: at 10:00:20, choosing 10:00 gives the next day; at 23:50, choosing 00:10 rolls past
    // midnight while 23:55 stays the same day; at 08:30:00, choosing 08:30 gives now itself. A
    // minute counts as passed only once its start lies behind now.
    const std::vector<Case> cases{
        {"the minute of opening has begun already: tomorrow", atTen, QTime(10, 0), local(5, 10, 0)},
        {"late evening, just after midnight chosen", local(4, 23, 50), QTime(0, 10), local(5, 0, 10)},
        {"late evening, a few minutes ahead", local(4, 23, 50), QTime(23, 55), local(4, 23, 55)},
        {"exactly now", local(4, 8, 30), QTime(8, 30), local(4, 8, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime scheduled = reminders::scheduledTimeFor(c.now, c.chosen);
        // Every result is in UTC and starts on a whole minute.
        EXPECT_EQ(scheduled.timeSpec(), Qt::UTC);
        EXPECT_EQ(scheduled, c.expected.toUTC());
        EXPECT_EQ(scheduled.time().second(), 0);
    }
}

TEST(ReminderForm, BuildsSingleAndOnThenOffReminders)
{
    const QDateTime now = local(4, 9, 0);
    reminders::ReminderChoices single;
    single.deviceId = QStringLiteral("dev-1");
    single.action = QStringLiteral("off");
    single.time = QTime(9, 30);
    single.name = QStringLiteral("  Charger off  ");
    // Gang indexes are kept in the order given, not sorted.
    single.gangs = {2, 0};
    const core::Reminder one = reminders::buildReminder(single, now);
    EXPECT_EQ(one.id, QString());
    EXPECT_EQ(one.deviceId, QStringLiteral("dev-1"));
    EXPECT_EQ(one.gangIndex, (QList<qint64>{2, 0}));
    EXPECT_EQ(one.action, QStringLiteral("off"));
    EXPECT_EQ(one.name, QStringLiteral("Charger off"));
    EXPECT_EQ(one.status, QStringLiteral("scheduled"));
    // The schedule follows the same next-occurrence rule: 09:30 after 09:00 falls on the same day.
    EXPECT_EQ(one.scheduledTime, local(4, 9, 30).toUTC());
    EXPECT_EQ(one.createdAt, now.toUTC());
    EXPECT_FALSE(one.isMultiAction);
    EXPECT_FALSE(one.delayDuration);

    reminders::ReminderChoices multi = single;
    multi.type = core::ReminderType::multiAction;
    // Cleared gangs leave gangIndex unset rather than an empty list. The minute delay is stored as
    // seconds.
    multi.gangs.clear();
    multi.delay = 180min;
    const core::Reminder both = reminders::buildReminder(multi, now);
    EXPECT_EQ(both.action, QStringLiteral("on")); // an on-then-off action starts with "on"
    EXPECT_TRUE(both.isMultiAction);
    EXPECT_EQ(both.delayDuration, std::chrono::seconds(180min));
    EXPECT_FALSE(both.gangIndex);
}

TEST(ReminderForm, DelayTexts)
{
    // Whole hours still show their minutes, as in "3h 0m". Below an hour only minutes appear.
    EXPECT_EQ(reminders::formatDuration(3h), QStringLiteral("3h 0m"));
    EXPECT_EQ(reminders::formatDuration(30min), QStringLiteral("30m"));
    EXPECT_EQ(reminders::formatDuration(90min), QStringLiteral("1h 30m"));
    QStringList offered;
    for (const auto choice : reminders::delayChoices())
        offered.append(reminders::formatDuration(choice));
    // Seven choices in ascending order, from five minutes to three hours.
    EXPECT_EQ(offered, QStringList({"5m", "10m", "15m", "30m", "1h 0m", "2h 0m", "3h 0m"}));
}

TEST(ReminderForm, ListsConnectedSwitchesOfTheRoom)
{
    const QList<core::Device> devices{
        device("switch", "orvane", true, QStringLiteral("room-1")),
        device("sensor", "nimbrel", true, QStringLiteral("room-1")),
        device("offline", "orvane", false, QStringLiteral("room-1")),
        device("purifier", "quilvo", true, QStringLiteral("room-2")),
        device("loose", "orvane", true, std::nullopt),
    };
    auto ids = [](const QList<core::Device>& listed) {
        QStringList out;
        for (const core::Device& d : listed)
            out.append(d.id);
        return out;
    };
    // Without a room every connected device is listed, including one with no room. The "nimbrel"
    // device and the disconnected one are dropped in every case.
    EXPECT_EQ(ids(reminders::devicesInRoom(devices, std::nullopt)), QStringList({"switch", "purifier", "loose"}));
    EXPECT_EQ(ids(reminders::devicesInRoom(devices, QStringLiteral("room-1"))), QStringList({"switch"}));
    // A room with no matching device yields an empty list.
    EXPECT_TRUE(reminders::devicesInRoom(devices, QStringLiteral("room-3")).isEmpty());
}

TEST(ReminderForm, GangTextsAndNameHints)
{
    // Three gangs: one named with a lowercase connection, one unnamed with FAN in capitals, and
    // one named with no connection.
    const QList<Json> gangs{Json{{"name", "Ceiling"}, {"connected_to", "light"}}, Json{{"connected_to", "FAN"}},
                            Json{{"name", "Plug"}}};
    const core::Device orvane = device("dev", "orvane", true, std::nullopt, gangs);
    // A gang choice needs an "orvane" device with at least one gang. The same gangs on "quilvo"
    // give false, and so does an empty list on "orvane".
    EXPECT_TRUE(reminders::offersGangChoice(orvane));
    EXPECT_FALSE(reminders::offersGangChoice(device("q", "quilvo", true, std::nullopt, gangs)));
    EXPECT_FALSE(reminders::offersGangChoice(device("e", "orvane", true, std::nullopt, QList<Json>{})));

    // The text depends on the selection: none gives no text; several give a count; one gives its
    // name, or "Gang" with its one-based number when unnamed. A device without gangs gives
    // nothing.
    EXPECT_EQ(reminders::gangDisplayText(orvane, {}), QString());
    EXPECT_EQ(reminders::gangDisplayText(orvane, {2, 0}), QStringLiteral("2 gangs"));
    EXPECT_EQ(reminders::gangDisplayText(orvane, {0}), QStringLiteral("Ceiling"));
    EXPECT_EQ(reminders::gangDisplayText(orvane, {1}), QStringLiteral("Gang 2"));
    EXPECT_EQ(reminders::gangDisplayText(device("x", "orvane", true, std::nullopt), {1}), QString());

    // The connection is upper-cased, with "UNKNOWN" when absent. For the icon, light gives
    // lightbulb, FAN gives air, and a gang with no connection gives electrical_services.
    EXPECT_EQ(reminders::gangConnection(orvane, 0), QStringLiteral("LIGHT"));
    EXPECT_EQ(reminders::gangConnection(orvane, 2), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(reminders::gangIcon(orvane, 0), QStringLiteral("lightbulb"));
    EXPECT_EQ(reminders::gangIcon(orvane, 1), QStringLiteral("air"));
    EXPECT_EQ(reminders::gangIcon(orvane, 2), QStringLiteral("electrical_services"));

    // Without a device the hint is a fixed example. Otherwise it is "Turn", the action, and then
    // the device name, the single gang's name or the gang count.
    EXPECT_EQ(reminders::defaultActionName(nullptr, {}, QStringLiteral("on")),
              QStringLiteral("e.g., Turn off charger"));
    EXPECT_EQ(reminders::defaultActionName(&orvane, {}, QStringLiteral("on")), QStringLiteral("Turn on dev name"));
    EXPECT_EQ(reminders::defaultActionName(&orvane, {0}, QStringLiteral("off")), QStringLiteral("Turn off Ceiling"));
    EXPECT_EQ(reminders::defaultActionName(&orvane, {0, 1}, QStringLiteral("on")), QStringLiteral("Turn on 2 gangs"));
}

TEST(ReminderForm, DeviceIcons)
{
    // Each listed type maps to its icon; "nimbrel" gets devices_other.
    for (const auto& [type, icon] : std::vector<std::pair<const char*, const char*>>{{"orvane", "electrical_services"},
                                                                                     {"quilvo", "smart_toy"},
                                                                                     {"sensor", "sensors"},
                                                                                     {"ac", "ac_unit"},
                                                                                     {"fan", "air"},
                                                                                     {"nimbrel", "devices_other"}}) {
        EXPECT_EQ(reminders::deviceIcon(QString::fromLatin1(type)), QString::fromLatin1(icon)) << type;
    }
}

} // namespace
