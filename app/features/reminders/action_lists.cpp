/*
 * Prepares the Actions tab's reminder and automation lists for display: filtering, stable sorting,
 * and each card's texts and status look. The order functions compute only indices into the stored
 * lists. picked copies records in that order, and shownActions also turns the ordered ids into the
 * places the card models use. The remaining helpers format a record using the current time, the
 * devices or the rooms.
 */
#include "features/reminders/action_lists.h"

#include <algorithm>
#include <cmath>

namespace reminders {

namespace {

// An unset filter passes everything; a set one compares case-insensitively, so an "Active" filter
// keeps "active" records.
bool matches(const std::optional<QString>& filter, const QString& value)
{
    return !filter || value.toLower() == filter->toLower();
}

// Used for ids: unlike matches, letter case must agree.
bool matchesExactly(const std::optional<QString>& filter, const QString& value) { return !filter || value == *filter; }

// A record's place and the value it is sorted by: a text compared by character code, or a
// number (a time in milliseconds, a count).
template <typename Key>
struct Keyed {
    Key key;
    int place;
};

int compareKeys(QStringView a, QStringView b)
{
    const int order = a.compare(b, Qt::CaseSensitive);
    // compare may return any negative or positive number, so it is folded to -1, 0 or 1 like the
    // qint64 overload.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Only operator< is used, so equal keys give 0 and keep their input order.
int compareKeys(qint64 a, qint64 b) { return a < b ? -1 : (b < a ? 1 : 0); }

// The places of the records that `keep` keeps, in the order of their keys. Only the places
// move, each key read once, so a long list is sorted without copying its records.
template <typename T, typename Keep, typename KeyOf>
QList<int> orderOf(const QList<T>& list, Keep keep, bool ascending, KeyOf keyOf)
{
    using Key = decltype(keyOf(list.first()));
    // One (key, place) pair per kept record, with keyOf called once each, before any sorting.
    std::vector<Keyed<Key>> keyed;
    keyed.reserve(std::size_t(list.size()));
    for (int place = 0; place < list.size(); ++place) {
        if (keep(list.at(place)))
            keyed.push_back({keyOf(list.at(place)), place});
    }
    // Descending flips the comparison rather than reversing the result, so ties keep their input
    // order both ways: places 0, 1, 2 with keys b, a, b sorted descending give 0, 2, 1.
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const Keyed<Key>& a, const Keyed<Key>& b) {
        const int order = compareKeys(a.key, b.key);
        return ascending ? order < 0 : order > 0;
    });
    QList<int> order;
    order.reserve(qsizetype(keyed.size()));
    for (const Keyed<Key>& each : keyed)
        order.append(each.place);
    return order;
}

// Times sort by their instant in milliseconds, so records from different time zones still order
// correctly.
qint64 msOf(const QDateTime& time) { return time.toMSecsSinceEpoch(); }

// The places must come from this same list, since each is used as an index into it.
template <typename T>
QList<T> picked(const QList<T>& list, const QList<int>& order)
{
    QList<T> shown;
    shown.reserve(order.size());
    for (const int place : order)
        shown.append(list.at(place));
    return shown;
}

template <typename T>
QStringList idsInOrder(const QList<T>& list, const QList<int>& order)
{
    QStringList ids;
    ids.reserve(order.size());
    for (const int place : order)
        ids.append(list.at(place).id);
    return ids;
}

// Zero-pads to two digits: 9 gives "09", and 12 stays "12".
QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

QString thresholdText(const std::optional<double>& threshold)
{
    if (!threshold)
        return QStringLiteral("—");
    // Fifteen significant digits in 'g' form: 25 gives "25", which becomes "25.0", while 22.5,
    // 1e+20, inf and nan stay as written.
    QString text = QString::number(*threshold, 'g', 15);
    if (std::isfinite(*threshold) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QList<int> reminderOrder(const QList<core::Reminder>& reminders, const ReminderFilters& filters, const SortChoice& sort)
{
    const auto keep = [&](const core::Reminder& r) {
        return matches(filters.status, r.status) && matches(filters.action, r.action) &&
               matchesExactly(filters.deviceId, r.deviceId);
    };
    const bool up = sort.ascending;
    if (sort.key == QLatin1String("name"))
        return orderOf(reminders, keep, up, [](const core::Reminder& r) { return QStringView(r.name); });
    if (sort.key == QLatin1String("createdAt"))
        return orderOf(reminders, keep, up, [](const core::Reminder& r) { return msOf(r.createdAt); });
    if (sort.key == QLatin1String("status"))
        return orderOf(reminders, keep, up, [](const core::Reminder& r) { return QStringView(r.status); });
    // Any sort key other than name, createdAt or status sorts by scheduled time.
    return orderOf(reminders, keep, up, [](const core::Reminder& r) { return msOf(r.scheduledTime); });
}

QList<int> automationOrder(const QList<core::Automation>& automations, const AutomationFilters& filters,
                           const SortChoice& sort)
{
    const auto keep = [&](const core::Automation& a) {
        return matches(filters.status, a.status) && matches(filters.triggerType, a.triggerType) &&
               matches(filters.actionType, a.actionType) && matchesExactly(filters.roomId, a.roomId);
    };
    const bool up = sort.ascending;
    if (sort.key == QLatin1String("created"))
        return orderOf(automations, keep, up, [](const core::Automation& a) { return msOf(a.createdAt); });
    // Never triggered counts as the epoch.
    if (sort.key == QLatin1String("lastTriggered"))
        return orderOf(automations, keep, up,
                       [](const core::Automation& a) { return a.lastTriggered ? msOf(*a.lastTriggered) : qint64(0); });
    // Widened to qint64 so it uses the numeric compareKeys overload.
    if (sort.key == QLatin1String("triggerCount"))
        return orderOf(automations, keep, up, [](const core::Automation& a) { return qint64(a.triggerCount); });
    // Any key other than created, lastTriggered or triggerCount sorts by name.
    return orderOf(automations, keep, up, [](const core::Automation& a) { return QStringView(a.name); });
}

QList<core::Reminder> filteredAndSortedReminders(const QList<core::Reminder>& reminders, const ReminderFilters& filters,
                                                 const SortChoice& sort)
{
    // Records are copied only once, after filtering, already in the shown order.
    return picked(reminders, reminderOrder(reminders, filters, sort));
}

QList<core::Automation> filteredAndSortedAutomations(const QList<core::Automation>& automations,
                                                     const AutomationFilters& filters, const SortChoice& sort)
{
    return picked(automations, automationOrder(automations, filters, sort));
}

ShownActions shownActions(const QList<core::Reminder>& reminders, const QList<core::Automation>& automations,
                          const ActionChoices& choices)
{
    ShownActions shown;
    shown.reminderOrder = reminderOrder(reminders, choices.reminderFilters, choices.reminderSort);
    shown.automationOrder = automationOrder(automations, choices.automationFilters, choices.automationSort);
    // The ids are gathered in the shown order before placesOf, so the places follow the cards
    // rather than the stored lists.
    shown.reminderPlaces = app::KeyedRowModel::placesOf(idsInOrder(reminders, shown.reminderOrder));
    shown.automationPlaces = app::KeyedRowModel::placesOf(idsInOrder(automations, shown.automationOrder));
    return shown;
}

// Status is matched case-insensitively. An executed, cancelled or failed reminder keeps that look
// whatever its time; any other status reads Overdue once its scheduled time has passed, and
// Scheduled before that.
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
    // An unknown status still reads Active, told apart from a real active rule only by the primary
    // tone.
    return {QStringLiteral("Active"), QStringLiteral("play_arrow"), QStringLiteral("primary")};
}

QString formatTime(const QDateTime& instant)
{
    // Twenty-four-hour time in the device's local zone, e.g. 9:05 pm gives "21:05".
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
    // Any other date drops the year and shows month then day, e.g. "03/28 at 09:30", for past and
    // future dates alike.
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
    // A linear search by id, where the first matching device wins.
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
    // Motion and every other trigger type get this generic text.
    return QStringLiteral("Custom trigger");
}

QString automationTriggerIcon(const QString& triggerType)
{
    // Unlike the trigger text, the type here is matched case-sensitively.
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
    // A room not found by id shows as "Unknown", e.g. "Unknown • turn_on"; the action type appears
    // raw.
    return roomName + QStringLiteral(" • ") + automation.actionType;
}

QString toggledAutomationStatus(const core::Automation& automation)
{
    // Only an active status, in any case, pauses; paused, disabled and unknown statuses all become
    // "active".
    return automation.status.toLower() == QLatin1String("active") ? QStringLiteral("paused") : QStringLiteral("active");
}

} // namespace reminders
