/*
 * Implements the page that schedules one device action. QML reads each property from the
 * ActionFormContext's rooms and devices and from the page's own choices, and every setter emits
 * the shared `changed` signal. Choosing a room clears the device and gangs; choosing an Orvane
 * device with gangs opens the gang dialog. The dialogs and the save are coroutines that check,
 * after each await, that the page still exists and is mounted before they touch state. The save
 * checks the inputs, builds a core::Reminder with buildReminder and posts it through ApiService.
 */
#include "features/reminders/add_reminder_page_state.h"

#include "core/services/api_service.h"
#include "features/reminders/action_failures.h"
#include "features/reminders/action_form_context.h"
#include "features/reminders/gang_selection.h"
#include "features/reminders/reminder_form.h"
#include "material/navigation/messenger.h"
#include "material/navigation/snack_bars.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVariantMap>

#include <algorithm>

namespace reminders {

namespace {

const QUrl kGangDialog(QStringLiteral("qrc:/Draviks/Reminders/GangSelectionDialog.qml"));
const QUrl kDelayDialog(QStringLiteral("qrc:/Draviks/Reminders/DelayDurationDialog.qml"));
// The gang dialog's confirming result; any other result keeps the earlier gangs.
const QString kDone = QStringLiteral("done");

// E.g. 120 minutes becomes {minutes: 120, label: "2h 0m"}.
QVariantList delayDialogChoices()
{
    QVariantList choices;
    for (const std::chrono::minutes choice : delayChoices())
        choices.append(QVariantMap{{QStringLiteral("minutes"), int(choice.count())},
                                   {QStringLiteral("label"), formatDuration(choice)}});
    return choices;
}

material::Page gangDialogPage(GangSelection* selection)
{
    return {kGangDialog, {{QStringLiteral("selection"), QVariant::fromValue<QObject*>(selection)}}};
}

// One reading of the clock gives both, so that a minute turning between two readings cannot
// pair the old hour with the new minute.
QTime hourAndMinuteOf(const QTime& time) { return QTime(time.hour(), time.minute()); }

material::Page delayDialogPage() { return {kDelayDialog, {{QStringLiteral("choices"), delayDialogChoices()}}}; }

} // namespace

// Starts at the current hour and minute, with seconds at zero.
AddReminderPageState::AddReminderPageState(QObject* parent)
    : ScreenState(parent), timeOfDay_(hourAndMinuteOf(QTime::currentTime()))
{
}

// _save calls through api_, so this must run before any save.
void AddReminderPageState::initState() { api_ = &providers().read<core::ApiService>(); }

QObject* AddReminderPageState::context() const { return context_; }

void AddReminderPageState::setContext(QObject* context)
{
    // An object of another type yields null here, and the page then lists only "All Devices" and
    // no device tiles.
    context_ = qobject_cast<ActionFormContext*>(context);
    if (context_)
        context_->setParent(this); // the page keeps what it was given
    emit changed();
}

void AddReminderPageState::setActionName(const QString& name)
{
    if (name == actionName_)
        return;
    actionName_ = name;
    emit changed();
}

const core::Device* AddReminderPageState::selectedDevice() const
{
    // Points into the context's device list; null without a context or a choice, or once the id is
    // no longer listed.
    if (!context_ || !selectedDeviceId_)
        return nullptr;
    const auto found = std::find_if(context_->devices.cbegin(), context_->devices.cend(),
                                    [&](const core::Device& device) { return device.id == *selectedDeviceId_; });
    return found != context_->devices.cend() ? &*found : nullptr;
}

// E.g. device "Heater", no gangs and action "off" give "Turn off Heater".
QString AddReminderPageState::nameHint() const { return defaultActionName(selectedDevice(), selectedGangs_, action_); }

QString AddReminderPageState::actionType() const
{
    return actionType_ == core::ReminderType::multiAction ? QStringLiteral("multiAction") : QStringLiteral("single");
}

QString AddReminderPageState::timeText() const
{
    // The locale's short form without seconds, which the C locale's short form carries.
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Drops a seconds field with its separator, e.g. "HH:mm:ss" becomes "HH:mm".
    format.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    return locale.toString(timeOfDay_, format);
}

QString AddReminderPageState::delayText() const { return formatDuration(delay_); }

QVariantList AddReminderPageState::roomEntries() const
{
    // The empty value stands for all rooms; selectRoom maps it back to no room.
    QVariantList entries{
        QVariantMap{{QStringLiteral("value"), QString()}, {QStringLiteral("label"), QStringLiteral("All Devices")}}};
    if (!context_)
        return entries;
    for (const core::Room& room : context_->rooms)
        entries.append(QVariantMap{{QStringLiteral("value"), room.id}, {QStringLiteral("label"), room.name}});
    return entries;
}

QList<core::Device> AddReminderPageState::_getDevicesInSelectedRoom() const
{
    return context_ ? devicesInRoom(context_->devices, selectedRoomId_) : QList<core::Device>();
}

QVariantList AddReminderPageState::deviceTiles() const
{
    QVariantList tiles;
    for (const core::Device& device : _getDevicesInSelectedRoom()) {
        const bool selected = selectedDeviceId_ && *selectedDeviceId_ == device.id;
        tiles.append(
            QVariantMap{{QStringLiteral("id"), device.id},
                        {QStringLiteral("name"), device.name},
                        {QStringLiteral("icon"), deviceIcon(device.type)},
                        {QStringLiteral("selected"), selected},
                        {QStringLiteral("gangText"), selected ? gangDisplayText(device, selectedGangs_) : QString()}});
    }
    return tiles;
}

void AddReminderPageState::setActionType(const QString& type)
{
    // Any string other than "multiAction" gives a single action; switching back to single keeps
    // the current action.
    actionType_ = type == QLatin1String("multiAction") ? core::ReminderType::multiAction : core::ReminderType::single;
    // An on-then-off action always starts with "on".
    if (actionType_ == core::ReminderType::multiAction)
        action_ = QStringLiteral("on");
    emit changed();
}

void AddReminderPageState::setAction(const QString& action)
{
    action_ = action == QLatin1String("off") ? QStringLiteral("off") : QStringLiteral("on");
    emit changed();
}

void AddReminderPageState::selectRoom(const QString& roomId)
{
    // The old device and gangs may not belong to the new room, so both are cleared.
    selectedRoomId_ = roomId.isEmpty() ? std::nullopt : std::optional<QString>(roomId);
    selectedDeviceId_.reset();
    selectedGangs_.clear();
    emit changed();
}

void AddReminderPageState::selectDevice(const QString& deviceId)
{
    const QList<core::Device> listed = _getDevicesInSelectedRoom();
    const auto found =
        std::find_if(listed.cbegin(), listed.cend(), [&](const core::Device& device) { return device.id == deviceId; });
    // Ids not listed under the current room are ignored without a signal.
    if (found == listed.cend())
        return;
    selectedDeviceId_ = deviceId;
    // Gang indexes of an earlier device must not carry over; empty means all gangs.
    selectedGangs_.clear();
    emit changed();
    // changed is emitted first, so the tile shows as selected while the dialog is open.
    if (offersGangChoice(*found))
        _showGangSelectionDialog(*found);
}

QCoro::Task<> AddReminderPageState::_showGangSelectionDialog(core::Device device)
{
    QPointer<AddReminderPageState> self(this);
    // Taken by value, the device stays usable across the await. The selection is a child of the
    // page, and the guard tells whether it was deleted meanwhile.
    auto* selection = new GangSelection(device, selectedGangs_, this);
    const QPointer<GangSelection> guard(selection);
    QCoro::Task<QVariant> dialog = messenger().showDialog(gangDialogPage(selection));
    const QVariant result = co_await std::move(dialog);
    // Once the page or the selection is destroyed, no member may be touched.
    if (!self || !guard)
        co_return;
    // Any result but "done" keeps the earlier gangs.
    if (mounted() && result.toString() == kDone) {
        selectedGangs_ = guard->selectedGangs();
        emit changed();
    }
    // Reached only when both still exist, mounted or not; if the page was destroyed, its child
    // selection went with it.
    guard->deleteLater();
}

QCoro::Task<> AddReminderPageState::_pickTime()
{
    QPointer<AddReminderPageState> self(this);
    QCoro::Task<std::optional<QTime>> picker = messenger().showTimePicker(timeOfDay_);
    const std::optional<QTime> picked = co_await std::move(picker);
    if (!self || !mounted() || !picked)
        co_return;
    // Seconds are ignored, so picking the same hour and minute emits nothing.
    if (picked->hour() != timeOfDay_.hour() || picked->minute() != timeOfDay_.minute()) {
        timeOfDay_ = hourAndMinuteOf(*picked);
        emit changed();
    }
}

QCoro::Task<> AddReminderPageState::_pickDelayDuration()
{
    QPointer<AddReminderPageState> self(this);
    QCoro::Task<QVariant> dialog = messenger().showDialog(delayDialogPage());
    const QVariant picked = co_await std::move(dialog);
    if (!self || !mounted() || !picked.isValid() || picked.isNull())
        co_return;
    bool ok = false;
    const int minutes = picked.toInt(&ok);
    // A non-integer or non-positive value leaves the delay unchanged.
    if (!ok || minutes <= 0)
        co_return;
    delay_ = std::chrono::minutes(minutes);
    emit changed();
}

QCoro::Task<> AddReminderPageState::_save()
{
    // A second press while the first creation is out would store the reminder twice.
    if (saving_)
        co_return;
    QPointer<AddReminderPageState> self(this);
    const core::Device* device = selectedDevice();
    // The checks come before saving_ is set, so a failed check does not block later presses. The
    // device is null when none is chosen or it has left the context's list.
    if (!device) {
        messenger().showSnackBar(material::plainSnackBar(QStringLiteral("Please select a device")));
        co_return;
    }
    // A name of only spaces is rejected; the name hint is not used in its place.
    if (actionName_.trimmed().isEmpty()) {
        messenger().showSnackBar(material::plainSnackBar(QStringLiteral("Please enter an action name")));
        co_return;
    }
    ReminderChoices choices;
    choices.type = actionType_;
    choices.deviceId = device->id;
    choices.gangs = selectedGangs_;
    choices.action = action_;
    choices.time = timeOfDay_;
    choices.name = actionName_;
    choices.delay = delay_;
    // The current time lets buildReminder place the chosen time on today or tomorrow.
    const core::Reminder reminder = buildReminder(choices, QDateTime::currentDateTime());
    saving_ = true;
    try {
        QCoro::Task<core::Reminder> creation = api_->createReminder(reminder);
        co_await std::move(creation);
        if (!self)
            co_return;
        // Cleared before the mounted check, so a page that still exists can save again.
        saving_ = false;
        if (!mounted())
            co_return;
        material::Messenger& messages = messenger();
        if (context_ && context_->onCreated)
            context_->onCreated();
        messages.showSnackBar(
            material::rounded(material::plainSnackBar(QStringLiteral("Action created successfully!"))));
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        saving_ = false;
        if (!mounted())
            co_return;
        // Only std::exception is caught; reminderCreationFailure and withSignInOffer turn that
        // error into the snack bar.
        messenger().showSnackBar(withSignInOffer(reminderCreationFailure(error), error));
    }
}

} // namespace reminders

#include "moc_add_reminder_page_state.cpp"

// action_form_context.h has no source of its own.
#include "moc_action_form_context.cpp"
