/*
 * Holds the create-automation page's form state and submits it. The page first receives an
 * ActionFormContext with the tab's devices and rooms. Rooms are offered only if they have sensors,
 * and devices only if they are AC or fan devices in the chosen room, so changing the trigger type
 * or room clears the picks that depend on it. Every change emits changed, and the page then
 * rereads the hints and entries. _createAutomation builds an automation from the choices, sends
 * it, and reports the outcome, calling the context's onCreated on success.
 */
#include "features/reminders/add_automation_page_state.h"

#include "core/services/api_service.h"
#include "features/reminders/action_failures.h"
#include "features/reminders/action_form_context.h"
#include "material/navigation/messenger.h"
#include "material/navigation/snack_bars.h"

#include <QVariantMap>

#include <algorithm>

namespace reminders {

namespace {

// An exact, case-sensitive match against the allowed values; the setters below ignore anything
// else and keep the previous choice.
bool isOneOf(const QString& value, std::initializer_list<const char*> choices)
{
    return std::any_of(choices.begin(), choices.end(),
                       [&](const char* choice) { return value == QLatin1String(choice); });
}

} // namespace

AddAutomationPageState::AddAutomationPageState(QObject* parent) : ScreenState(parent) {}

// The API service is read once here, so _createAutomation must not run before initState.
void AddAutomationPageState::initState() { api_ = &providers().read<core::ApiService>(); }

QObject* AddAutomationPageState::context() const { return context_; }

void AddAutomationPageState::setContext(QObject* context)
{
    // Null, or a QObject that is not an ActionFormContext, clears the context and empties both the
    // room and the device lists.
    context_ = qobject_cast<ActionFormContext*>(context);
    if (context_)
        context_->setParent(this); // the page keeps what it was given
    emit changed();
}

void AddAutomationPageState::setName(const QString& name)
{
    if (name == choices_.name)
        return;
    choices_.name = name;
    emit changed();
}

void AddAutomationPageState::setThresholdText(const QString& text)
{
    if (text == choices_.thresholdText)
        return;
    choices_.thresholdText = text;
    emit changed();
}

bool AddAutomationPageState::isTemperature() const { return choices_.triggerType == QLatin1String("temperature"); }

QString AddAutomationPageState::nameHint() const
{
    return isTemperature() ? QStringLiteral("e.g., Cool down room") : QStringLiteral("e.g., Dehumidify room");
}

QString AddAutomationPageState::thresholdLabel() const
{
    return isTemperature() ? QStringLiteral("Temperature") : QStringLiteral("Humidity");
}

QString AddAutomationPageState::thresholdSuffix() const
{
    return isTemperature() ? QStringLiteral("°C") : QStringLiteral("%");
}

QList<core::Room> AddAutomationPageState::_getAvailableRooms() const
{
    return context_ ? roomsWithSensors(context_->rooms, context_->devices) : QList<core::Room>();
}

QList<core::Device> AddAutomationPageState::_getAvailableDevices() const
{
    return context_ ? acOrFanDevicesIn(context_->devices, selectedRoomId_) : QList<core::Device>();
}

bool AddAutomationPageState::_hasAcOrFanDevices() const { return !_getAvailableDevices().isEmpty(); }

bool AddAutomationPageState::_canCreateAutomation() const
{
    // The name needs a non-whitespace character, both picks must be set, and the chosen room must
    // still offer at least one AC or fan device.
    return !choices_.name.trimmed().isEmpty() && selectedRoomId_ && selectedDeviceId_ && _hasAcOrFanDevices();
}

QVariantList AddAutomationPageState::roomEntries() const
{
    QVariantList entries;
    for (const core::Room& room : _getAvailableRooms())
        entries.append(QVariantMap{{QStringLiteral("value"), room.id}, {QStringLiteral("label"), room.name}});
    return entries;
}

QVariantList AddAutomationPageState::deviceEntries() const
{
    QVariantList entries;
    for (const core::Device& device : _getAvailableDevices())
        entries.append(QVariantMap{{QStringLiteral("value"), device.id}, {QStringLiteral("label"), device.name}});
    return entries;
}

void AddAutomationPageState::setTriggerType(const QString& type)
{
    if (!isOneOf(type, {"temperature", "humidity"}))
        return;
    choices_.triggerType = type;
    // A valid type clears both picks, even when it equals the current type.
    selectedRoomId_.reset();
    selectedDeviceId_.reset();
    emit changed();
}

void AddAutomationPageState::selectRoom(const QString& roomId)
{
    selectedRoomId_ = roomId;
    // Picking a room, even the same one again, clears the device, because the device list is
    // filtered by the selected room.
    selectedDeviceId_.reset();
    emit changed();
}

void AddAutomationPageState::selectDevice(const QString& deviceId)
{
    // The id is not checked against deviceEntries; only _canCreateAutomation's checks apply.
    selectedDeviceId_ = deviceId;
    emit changed();
}

void AddAutomationPageState::setCondition(const QString& condition)
{
    if (!isOneOf(condition, {"above", "below", "equals"}))
        return;
    choices_.condition = condition;
    emit changed();
}

void AddAutomationPageState::setActionType(const QString& action)
{
    if (!isOneOf(action, {"turn_on", "turn_off", "set_temperature"}))
        return;
    choices_.actionType = action;
    emit changed();
}

QCoro::Task<> AddAutomationPageState::_createAutomation()
{
    // A second press while the first creation is out would store the automation twice.
    if (!_canCreateAutomation() || creating_)
        co_return;
    // Detects the state being destroyed while the request is out; after the await, nothing of this
    // may be touched until the guard is checked.
    QPointer<AddAutomationPageState> self(this);
    // A copy, so edits made during the request do not change what is sent; the picks, checked as
    // set above, are filled in.
    AutomationChoices choices = choices_;
    choices.roomId = *selectedRoomId_;
    choices.deviceId = *selectedDeviceId_;
    creating_ = true;
    try {
        // Built inside the try, so a throw while building is reported the same way as a refused
        // request.
        const core::Automation automation = buildAutomation(choices, QDateTime::currentDateTimeUtc());
        QCoro::Task<core::Automation> creation = api_->createAutomation(automation);
        co_await std::move(creation);
        if (!self)
            co_return;
        // Reset before the mounted check, so a state that outlives its page is not left stuck in
        // creating.
        creating_ = false;
        if (!mounted())
            co_return;
        // The messenger is taken before onCreated runs, because that callback reloads the tab and
        // closes the page.
        material::Messenger& messages = messenger();
        if (context_ && context_->onCreated)
            context_->onCreated();
        messages.showSnackBar(material::plainSnackBar(QStringLiteral("Automation created successfully!")));
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        creating_ = false;
        if (!mounted())
            co_return;
        messenger().showSnackBar(withSignInOffer(automationCreationFailure(error), error));
    }
}

} // namespace reminders

#include "moc_add_automation_page_state.cpp"
