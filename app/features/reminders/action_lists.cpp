#include "features/reminders/action_lists.h"

#include <algorithm>
#include <cmath>

namespace reminders {

namespace {

bool matches(const std::optional<QString>& filter, const QString& value)
{
    return !filter || value.toLower() == filter->toLower();
}

bool matchesExactly(const std::optional<QString>& filter, const QString& value) { return !filter || value == *filter; }

template <typename T>
int compareValues(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareTexts(const QString& a, const QString& b)
{
    const int order = QString::compare(a, b, Qt::CaseSensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int compareReminders(const core::Reminder& a, const core::Reminder& b, const QString& key)
{
    if (key == QLatin1String("name"))
        return compareTexts(a.name, b.name);
    if (key == QLatin1String("createdAt"))
        return compareValues(a.createdAt.toMSecsSinceEpoch(), b.createdAt.toMSecsSinceEpoch());
    if (key == QLatin1String("status"))
        return compareTexts(a.status, b.status);
    return compareValues(a.scheduledTime.toMSecsSinceEpoch(), b.scheduledTime.toMSecsSinceEpoch());
}

qint64 lastTriggeredMs(const core::Automation& automation)
{
    return automation.lastTriggered ? automation.lastTriggered->toMSecsSinceEpoch() : 0;
}

int compareAutomations(const core::Automation& a, const core::Automation& b, const QString& key)
{
    if (key == QLatin1String("created"))
        return compareValues(a.createdAt.toMSecsSinceEpoch(), b.createdAt.toMSecsSinceEpoch());
    if (key == QLatin1String("lastTriggered"))
        return compareValues(lastTriggeredMs(a), lastTriggeredMs(b));
    if (key == QLatin1String("triggerCount"))
        return compareValues(a.triggerCount, b.triggerCount);
    return compareTexts(a.name, b.name);
}

template <typename T, typename Compare>
void sortBy(QList<T>& list, const SortChoice& sort, Compare compare)
{
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) {
        const int order = compare(a, b, sort.key);
        return sort.ascending ? order < 0 : order > 0;
    });
}

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

QString thresholdText(const std::optional<double>& threshold)
{
    if (!threshold)
        return QStringLiteral("—");
    QString text = QString::number(*threshold, 'g', 15);
    if (std::isfinite(*threshold) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QList<core::Reminder> filteredAndSortedReminders(const QList<core::Reminder>& reminders, const ReminderFilters& filters,
                                                 const SortChoice& sort)
{
    QList<core::Reminder> shown;
    std::copy_if(reminders.cbegin(), reminders.cend(), std::back_inserter(shown), [&](const core::Reminder& r) {
        return matches(filters.status, r.status) && matches(filters.action, r.action) &&
               matchesExactly(filters.deviceId, r.deviceId);
    });
    sortBy(shown, sort, compareReminders);
    return shown;
}

QList<core::Automation> filteredAndSortedAutomations(const QList<core::Automation>& automations,
                                                     const AutomationFilters& filters, const SortChoice& sort)
{
    QList<core::Automation> shown;
    std::copy_if(automations.cbegin(), automations.cend(), std::back_inserter(shown), [&](const core::Automation& a) {
        return matches(filters.status, a.status) && matches(filters.triggerType, a.triggerType) &&
               matches(filters.actionType, a.actionType) && matchesExactly(filters.roomId, a.roomId);
    });
    sortBy(shown, sort, compareAutomations);
    return shown;
}

ShownActions shownActions(const QList<core::Reminder>& reminders, const QList<core::Automation>& automations,
                          const ActionChoices& choices)
{
    ShownActions shown;
    shown.reminders = filteredAndSortedReminders(reminders, choices.reminderFilters, choices.reminderSort);
    shown.automations = filteredAndSortedAutomations(automations, choices.automationFilters, choices.automationSort);
    shown.reminderPlaces = app::KeyedRowModel::placesOf(app::idsOf(shown.reminders));
    shown.automationPlaces = app::KeyedRowModel::placesOf(app::idsOf(shown.automations));
    return shown;
}

StatusLook reminderStatusLook(const core::Reminder& reminder, const QDateTime& now)
{
    const QString status = reminder.status.toLower();
    if (status == QLatin1String("executed"))
        return {QStringLiteral("Executed"), QStringLiteral("check_circle"), QStringLiteral("green")};
    if (status == QLatin1String("cancelled"))
        return {QStringLiteral("Cancelled"), QStringLiteral("cancel"), QStringLiteral("grey")};
    if (status == QLatin1String("failed"))
        return {QStringLiteral("Failed"), QStringLiteral("error"), QStringLiteral("red")};
    if (reminder.scheduledTime < now)
        return {QStringLiteral("Overdue"), QStringLiteral("schedule"), QStringLiteral("orange")};
    return {QStringLiteral("Scheduled"), QStringLiteral("alarm"), QStringLiteral("primary")};
}

StatusLook automationStatusLook(const core::Automation& automation)
{
    const QString status = automation.status.toLower();
    if (status == QLatin1String("active"))
        return {QStringLiteral("Active"), QStringLiteral("play_arrow"), QStringLiteral("green")};
    if (status == QLatin1String("paused"))
        return {QStringLiteral("Paused"), QStringLiteral("pause"), QStringLiteral("orange")};
    if (status == QLatin1String("disabled"))
        return {QStringLiteral("Disabled"), QStringLiteral("stop"), QStringLiteral("grey")};
    return {QStringLiteral("Active"), QStringLiteral("play_arrow"), QStringLiteral("primary")};
}

QString formatTime(const QDateTime& instant)
{
    const QTime time = instant.toLocalTime().time();
    return twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
}

QString formatDateTime(const QDateTime& instant, const QDateTime& now)
{
    const QDate date = instant.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    const QString time = formatTime(instant);
    // Calendar dates, not midnight plus or minus 24 hours: on a day when the clocks change
    // the neighbouring midnight is 23 or 25 hours away, and a fixed 24 hours would miss it.
    if (date == today)
        return QStringLiteral("Today at ") + time;
    if (date == today.addDays(1))
        return QStringLiteral("Tomorrow at ") + time;
    if (date == today.addDays(-1))
        return QStringLiteral("Yesterday at ") + time;
    return twoDigits(date.month()) + QLatin1Char('/') + twoDigits(date.day()) + QStringLiteral(" at ") + time;
}

QString reminderGangText(const std::optional<QList<qint64>>& gangIndex)
{
    if (!gangIndex || gangIndex->isEmpty())
        return {};
    if (gangIndex->size() == 1)
        return QStringLiteral("Gang %1").arg(gangIndex->first() + 1);
    return QStringLiteral("%1 gangs").arg(gangIndex->size());
}

QString reminderDeviceName(const core::Reminder& reminder, const QList<core::Device>& devices)
{
    const auto found = std::find_if(devices.cbegin(), devices.cend(),
                                    [&](const core::Device& device) { return device.id == reminder.deviceId; });
    return found != devices.cend() ? found->name : QStringLiteral("Unknown Device");
}

QString automationTriggerText(const core::Automation& automation)
{
    const QString type = automation.triggerType.toLower();
    if (type == QLatin1String("temperature"))
        return QStringLiteral("When temp %1 %2°C").arg(automation.condition, thresholdText(automation.threshold));
    if (type == QLatin1String("humidity"))
        return QStringLiteral("When humidity %1 %2%").arg(automation.condition, thresholdText(automation.threshold));
    return QStringLiteral("Custom trigger");
}

QString automationTriggerIcon(const QString& triggerType)
{
    if (triggerType == QLatin1String("temperature"))
        return QStringLiteral("thermostat");
    if (triggerType == QLatin1String("humidity"))
        return QStringLiteral("water_drop");
    if (triggerType == QLatin1String("motion"))
        return QStringLiteral("directions_run");
    return QStringLiteral("automation");
}

QString automationDescription(const core::Automation& automation, const QList<core::Room>& rooms)
{
    const auto found = std::find_if(rooms.cbegin(), rooms.cend(),
                                    [&](const core::Room& room) { return room.id == automation.roomId; });
    const QString roomName = found != rooms.cend() ? found->name : QStringLiteral("Unknown");
    return roomName + QStringLiteral(" • ") + automation.actionType;
}

QString toggledAutomationStatus(const core::Automation& automation)
{
    return automation.status.toLower() == QLatin1String("active") ? QStringLiteral("paused") : QStringLiteral("active");
}

} // namespace reminders
