#pragma once

#include "core/list_models/keyed_row_model.h"
#include "core/models/automation.h"
#include "core/models/device.h"
#include "core/models/reminder.h"
#include "core/models/room.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace reminders {

struct ReminderFilters {
    std::optional<QString> status;
    std::optional<QString> action;
    std::optional<QString> deviceId;

    bool any() const { return status || action || deviceId; }
    friend bool operator==(const ReminderFilters&, const ReminderFilters&) = default;
};

struct AutomationFilters {
    std::optional<QString> status;
    std::optional<QString> triggerType;
    std::optional<QString> actionType;
    std::optional<QString> roomId;

    bool any() const { return status || triggerType || actionType || roomId; }
    friend bool operator==(const AutomationFilters&, const AutomationFilters&) = default;
};

struct SortChoice {
    QString key;
    bool ascending = true;
    friend bool operator==(const SortChoice&, const SortChoice&) = default;
};

// Each sub-tab's filters and sort.
struct ActionChoices {
    ReminderFilters reminderFilters;
    SortChoice reminderSort;
    AutomationFilters automationFilters;
    SortChoice automationSort;
    friend bool operator==(const ActionChoices&, const ActionChoices&) = default;
};

// The lists as the cards show them: the places of the stored records in their shown order,
// and the cards' keys.
struct ShownActions {
    QList<int> reminderOrder;
    QList<int> automationOrder;
    app::KeyedRowModel::Places reminderPlaces;
    app::KeyedRowModel::Places automationPlaces;
};

// The places of the records that pass the filters, in the sort's order; records with equal
// keys keep their order. Texts compare by character code, so every capital comes before
// every small letter.
QList<int> reminderOrder(const QList<core::Reminder>& reminders, const ReminderFilters& filters,
                         const SortChoice& sort);
QList<int> automationOrder(const QList<core::Automation>& automations, const AutomationFilters& filters,
                           const SortChoice& sort);
// New filtered and sorted copies in that order; the given lists keep theirs.
QList<core::Reminder> filteredAndSortedReminders(const QList<core::Reminder>& reminders, const ReminderFilters& filters,
                                                 const SortChoice& sort);
QList<core::Automation> filteredAndSortedAutomations(const QList<core::Automation>& automations,
                                                     const AutomationFilters& filters, const SortChoice& sort);
// Both lists' orders by the choices. Touches nothing but its arguments, so that a long list
// is sorted on a pool thread.
ShownActions shownActions(const QList<core::Reminder>& reminders, const QList<core::Automation>& automations,
                          const ActionChoices& choices);

// How a card shows its item's status: the label, a symbol name and a tone ("green", "grey",
// "red", "orange" or "primary") that colours the icon tile and the chip.
struct StatusLook {
    QString label;
    QString icon;
    QString tone;
};

StatusLook reminderStatusLook(const core::Reminder& reminder, const QDateTime& now);
StatusLook automationStatusLook(const core::Automation& automation);

// "19:15" in local time.
QString formatTime(const QDateTime& instant);
// "Today at 19:15", "Tomorrow at ...", "Yesterday at ..." or "03/28 at 09:30", by local dates.
QString formatDateTime(const QDateTime& instant, const QDateTime& now);

// "Gang 3" for one index, "2 gangs" for several, empty for none.
QString reminderGangText(const std::optional<QList<qint64>>& gangIndex);
// The name of the reminder's device among these, or "Unknown Device".
QString reminderDeviceName(const core::Reminder& reminder, const QList<core::Device>& devices);

QString automationTriggerText(const core::Automation& automation);
QString automationTriggerIcon(const QString& triggerType);
// "<room name or Unknown> • <action type>".
QString automationDescription(const core::Automation& automation, const QList<core::Room>& rooms);
// The status that pausing or resuming sets: "paused" for an active rule, else "active".
QString toggledAutomationStatus(const core::Automation& automation);

} // namespace reminders
