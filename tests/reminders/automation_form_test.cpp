/*
 * Checks the helpers behind the automation form: which rooms count because they hold a sensor,
 * which devices of a room can be controlled, how threshold text is parsed, and how the form's
 * choices become a core::Automation. Small builders make devices and rooms with just the fields
 * the tests set. ids() turns a device list into its ids in order, so a whole result compares in
 * one expectation.
 */
#include "features/reminders/automation_form.h"

#include "failure/failure.h"

#include <gtest/gtest.h>

namespace {

core::Device namedDevice(const QString& id, const QString& name, const QString& type, const QString& roomId)
{
    core::Device d;
    d.id = id;
    d.name = name;
    d.type = type;
    d.roomId = roomId;
    return d;
}

// The id also serves as the name; only ids are compared below.
core::Room bareRoom(const QString& id)
{
    core::Room r;
    r.id = id;
    r.name = id;
    return r;
}

QStringList ids(const QList<core::Device>& devices)
{
    QStringList out;
    for (const core::Device& d : devices)
        out.append(d.id);
    return out;
}

TEST(AutomationForm, RoomsWithASensorAndTheirAirConditionersAndFans)
{
    const QList<core::Device> devices{
        namedDevice("sensor-1", "Nimbrel", "nimbrel", "room-1"),
        namedDevice("fan", "Ceiling", "fan", "room-1"),
        namedDevice("lamp", "Backyard lamp", "orvane", "room-1"),
        namedDevice("ac", "Cooler", "ac", "room-1"),
        namedDevice("named", "Bedroom FAN switch", "orvane", "room-1"),
        namedDevice("plain", "Heater", "orvane", "room-1"),
        namedDevice("elsewhere", "Fan", "fan", "room-2"),
    };
    // Rooms are given out of order and room-3 holds no device. Only room-1 holds a "nimbrel"
    // device, and room-2's lone fan does not make it count.
    const QList<core::Room> rooms{bareRoom("room-2"), bareRoom("room-1"), bareRoom("room-3")};
    const QList<core::Room> withSensors = reminders::roomsWithSensors(rooms, devices);
    ASSERT_EQ(withSensors.size(), 1);
    EXPECT_EQ(withSensors.first().id, QStringLiteral("room-1"));

    // Without a chosen room the list is empty rather than every device.
    EXPECT_TRUE(reminders::acOrFanDevicesIn(devices, std::nullopt).isEmpty());
    // Results keep the input order. "fan" and "ac" match by type. "lamp" and "named" are "orvane"
    // like "plain" and differ only by name: "Backyard lamp" contains "ac" and "Bedroom FAN switch"
    // contains "FAN", while "Heater" holds neither. This fits a case-insensitive substring match
    // on the name. The "nimbrel" sensor is left out.
    EXPECT_EQ(ids(reminders::acOrFanDevicesIn(devices, QStringLiteral("room-1"))),
              QStringList({"fan", "lamp", "ac", "named"}));
    EXPECT_EQ(ids(reminders::acOrFanDevicesIn(devices, QStringLiteral("room-2"))), QStringList({"elsewhere"}));
}

TEST(AutomationForm, ThresholdTexts)
{
    // An empty text means no threshold, not a failure. Surrounding spaces are trimmed and a minus
    // sign is allowed.
    EXPECT_EQ(reminders::parseThreshold(QString()), std::nullopt);
    EXPECT_EQ(reminders::parseThreshold(QStringLiteral("22.5")), 22.5);
    EXPECT_EQ(reminders::parseThreshold(QStringLiteral(" -3 ")), -3.0);
    // Each text must throw core::FormatFailure: a word, a comma as decimal mark, the infinity and
    // not-a-number spellings, and two decimal points.
    for (const char* bad : {"warm", "12,5", "inf", "nan", "1.2.3"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(reminders::parseThreshold(QString::fromLatin1(bad)), core::FormatFailure);
    }
}

TEST(AutomationForm, BuildsAnActiveRuleFromTheChoices)
{
    reminders::AutomationChoices choices;
    choices.name = QStringLiteral("  Cool down  ");
    choices.roomId = QStringLiteral("room-1");
    choices.deviceId = QStringLiteral("fan");
    choices.triggerType = QStringLiteral("humidity");
    choices.condition = QStringLiteral("below");
    choices.actionType = QStringLiteral("set_temperature");
    choices.thresholdText = QStringLiteral("40");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The builder takes this mix of a fan, a humidity trigger and a set_temperature action as
    // given.
    const core::Automation rule = reminders::buildAutomation(choices, now);
    // The id stays empty and the name is trimmed. Status, count and the optional fields get fixed
    // starting values, and createdAt is the time passed in.
    EXPECT_EQ(rule.id, QString());
    EXPECT_EQ(rule.name, QStringLiteral("Cool down"));
    EXPECT_EQ(rule.roomId, QStringLiteral("room-1"));
    EXPECT_EQ(rule.deviceId, QStringLiteral("fan"));
    EXPECT_EQ(rule.triggerType, QStringLiteral("humidity"));
    EXPECT_EQ(rule.condition, QStringLiteral("below"));
    EXPECT_EQ(rule.actionType, QStringLiteral("set_temperature"));
    EXPECT_EQ(rule.threshold, 40.0);
    EXPECT_TRUE(rule.actionParams.empty());
    EXPECT_EQ(rule.status, QStringLiteral("active"));
    EXPECT_EQ(rule.createdAt, now);
    EXPECT_FALSE(rule.lastTriggered);
    EXPECT_EQ(rule.triggerCount, 0);
    EXPECT_FALSE(rule.specificTime);
    EXPECT_FALSE(rule.timeCondition);

    // Clearing the text leaves the rule without a threshold instead of throwing.
    choices.thresholdText.clear();
    EXPECT_FALSE(reminders::buildAutomation(choices, now).threshold);
}

} // namespace
