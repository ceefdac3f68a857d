/*
 * Gives the Actions tab's two card models their QML role names. The shared KeyedRowModel base
 * holds and keys the rows, and each constructor tells it how many roles there are.
 */
#include "features/reminders/action_cards_model.h"

namespace reminders {

// The count spans IdRole to GangTextRole inclusive, eight here; a role appended to the enum must
// become the new upper bound.
ReminderCardsModel::ReminderCardsModel(QObject* parent) : KeyedRowModel(GangTextRole - IdRole + 1, parent) {}

QHash<int, QByteArray> ReminderCardsModel::roleNames() const
{
    return {
        {IdRole, "id"},
        {NameRole, "name"},
        {DeviceNameRole, "deviceName"},
        {StatusLabelRole, "statusLabel"},
        {StatusIconRole, "statusIcon"},
        {StatusToneRole, "statusTone"},
        {TimeTextRole, "timeText"},
        {GangTextRole, "gangText"},
    };
}

// IdRole to TriggerTextRole inclusive gives nine roles.
AutomationCardsModel::AutomationCardsModel(QObject* parent) : KeyedRowModel(TriggerTextRole - IdRole + 1, parent) {}

QHash<int, QByteArray> AutomationCardsModel::roleNames() const
{
    return {
        {IdRole, "id"},
        {NameRole, "name"},
        {DescriptionRole, "description"},
        {StatusLabelRole, "statusLabel"},
        {StatusIconRole, "statusIcon"},
        {StatusToneRole, "statusTone"},
        {ToggleIconRole, "toggleIcon"},
        {TriggerIconRole, "triggerIcon"},
        {TriggerTextRole, "triggerText"},
    };
}

} // namespace reminders

#include "moc_action_cards_model.cpp"
