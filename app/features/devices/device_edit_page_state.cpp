/*
 * Backs the device edit page. setDevice copies a device into editable state: its name, its room
 * choice and, for a switch with gangs, each gang's name and chosen load; the getters turn that
 * state into the texts and lists the page binds to. initState fetches the room list once. Saving
 * sends the device fields, then assigns or unassigns the room when the choice differs; deleting
 * first asks through a dialog. The coroutines hold a QPointer to the object and check it, with
 * mounted(), once their awaits return, before going on with the page's own steps.
 */
#include "features/devices/device_edit_page_state.h"

#include "core/services/api_service.h"
#include "core/utils/iso8601.h"
#include "features/devices/device_pages.h"
#include "features/devices/devices_screen_state.h"
#include "features/devices/device_variant.h"
#include "features/devices/gang_rules.h"
#include "features/devices/load_kinds.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/navigation/snack_bars.h"
#include "platform/haptics.h"
#include "platform/failure_text.h"

#include <QVariantMap>

#include <algorithm>

namespace devices {

namespace {

const QUrl kLoadKindSheet(QStringLiteral("qrc:/Draviks/Devices/LoadKindSheet.qml"));
const QUrl kDeleteDialog(QStringLiteral("qrc:/Draviks/Devices/DeleteDeviceDialog.qml"));

QVariantMap optionOf(const DeviceInfo& info, bool selected)
{
    return {
        {QStringLiteral("value"), info.type},
        {QStringLiteral("label"), info.label},
        {QStringLiteral("glyph"), info.glyph},
        {QStringLiteral("selected"), selected},
    };
}

material::Page loadKindSheet(const QList<DeviceInfo>& options, const std::optional<QString>& chosen)
{
    QVariantList entries;
    for (const DeviceInfo& option : options)
        entries.append(optionOf(option, chosen == option.type));
    return {kLoadKindSheet, {{QStringLiteral("options"), entries}}};
}

material::Page deleteDialog(const QString& deviceName)
{
    return {kDeleteDialog, {{QStringLiteral("deviceName"), deviceName}}};
}

material::SnackBar noTypesSnackBar(int gangIndex)
{
    // Gang indexes count from 0 and the message counts from 1, so index 0 reads "Gang 1".
    return material::errorSnackBar(
        QStringLiteral("No supported device types available for Gang %1").arg(gangIndex + 1));
}

} // namespace

DeviceEditPageState::DeviceEditPageState(QObject* parent) : ScreenState(parent) {}

QVariant DeviceEditPageState::device() const { return QVariant::fromValue(device_); }

void DeviceEditPageState::setDevice(const QVariant& device)
{
    // Replaces all editing state with the new device's values and drops unsaved edits. Gang names
    // and loads are filled only for a switch with gangs: one name per gang, empty when it has
    // none. A fan endpoint's load is fixed to "fan", and any other gang takes its connected_to
    // text. A gang without that text gets no entry, which the page shows as no load chosen.
    device_ = deviceOf(device);
    _name = device_.name;
    chosenRoomId_ = device_.roomId;
    _gangNames.clear();
    chosenKinds_.clear();
    if (isSwitch() && device_.gangs) {
        for (int i = 0; i < int(device_.gangs->size()); ++i) {
            const Json& gang = device_.gangs->at(i);
            _gangNames.append(gangName(gang).value_or(QString()));
            const auto connectedTo = gang.find("connected_to");
            if (_isFanEndpoint(i))
                chosenKinds_.insert(i, QStringLiteral("fan"));
            else if (connectedTo != gang.end() && connectedTo->is_string())
                chosenKinds_.insert(i, QString::fromStdString(connectedTo->get<std::string>()));
        }
    }
    // All three signals fire because the title, the name, the room choice and the gang list all
    // derive from the device just set.
    emit deviceChanged();
    emit nameChanged();
    emit changed();
}

void DeviceEditPageState::initState()
{
    // The API must be set before _loadRooms runs, since the room request goes through it.
    api_ = &providers().read<core::ApiService>();
    _loadRooms();
}

DevicesScreenState* DeviceEditPageState::devicesScreen() const { return devicesScreen_; }

void DeviceEditPageState::setDevicesScreen(DevicesScreenState* screen) { devicesScreen_ = screen; }

QString DeviceEditPageState::infoLine() const
{
    // E.g. a device with no room that is not connected reads "No Room • Offline".
    return device_.roomName.value_or(QStringLiteral("No Room")) + QStringLiteral(" • ") +
           (device_.isConnected ? QStringLiteral("Online") : QStringLiteral("Offline"));
}

QVariantList DeviceEditPageState::roomOptions() const
{
    // The empty value stands for no room; chooseRoom turns it back into an unset choice.
    QVariantList options{
        QVariantMap{{QStringLiteral("value"), QString()}, {QStringLiteral("label"), QStringLiteral("No Room")}}};
    for (const core::Room& room : rooms_)
        options.append(QVariantMap{{QStringLiteral("value"), room.id}, {QStringLiteral("label"), room.name}});
    return options;
}

QString DeviceEditPageState::shownRoom() const
{
    // The chosen room counts only when it is among the loaded rooms. Before the rooms arrive, or
    // for a room that no longer exists, the picker shows "No Room".
    const bool offered = chosenRoomId_ && std::any_of(rooms_.cbegin(), rooms_.cend(), [&](const core::Room& room) {
                             return room.id == *chosenRoomId_;
                         });
    return offered ? *chosenRoomId_ : QString();
}

QVariantList DeviceEditPageState::gangs() const
{
    QVariantList gangs;
    // gangsShown guarantees that device_.gangs holds a list, which the loop below dereferences.
    if (!gangsShown())
        return gangs;
    for (int i = 0; i < int(device_.gangs->size()); ++i) {
        const auto kind = chosenKinds_.constFind(i);
        const bool kindChosen = kind != chosenKinds_.cend();
        const DeviceInfo info = deviceInfoFor(kindChosen ? *kind : QString());
        gangs.append(QVariantMap{
            {QStringLiteral("index"), i},
            {QStringLiteral("title"), QStringLiteral("Gang %1").arg(i + 1)},
            {QStringLiteral("on"), gangStateEqualsOn(device_.gangs->at(i))},
            {QStringLiteral("name"), _gangNames.value(i)},
            {QStringLiteral("fanEndpoint"), _isFanEndpoint(i)},
            {QStringLiteral("kindChosen"), kindChosen},
            {QStringLiteral("kindGlyph"), info.glyph},
            {QStringLiteral("kindLabel"), info.label},
        });
    }
    return gangs;
}

QString DeviceEditPageState::batteryLine() const
{
    // A level of 0 or below hides the line.
    return device_.batteryLevel > 0 ? QStringLiteral("Battery: %1%").arg(device_.batteryLevel) : QString();
}

QString DeviceEditPageState::connectedLine() const
{
    return QStringLiteral("Connected: ") + (device_.isConnected ? QStringLiteral("Yes") : QStringLiteral("No"));
}

QString DeviceEditPageState::lastUpdatedLine() const
{
    return QStringLiteral("Last Updated: ") +
           core::toIso8601(device_.lastUpdated).replace(QLatin1Char('T'), QLatin1Char(' '));
}

bool DeviceEditPageState::_isFanEndpoint(int gangIndex) const
{
    // An index outside the gang list, or a device without gangs, counts as no fan endpoint.
    return device_.gangs && gangIndex >= 0 && gangIndex < device_.gangs->size() &&
           isFanEndpoint(device_.gangs->at(gangIndex));
}

std::optional<QStringList> DeviceEditPageState::_getSupportedDeviceTypes(int gangIndex) const
{
    // An out-of-range index gives nothing, which the selection menu treats like an empty list.
    if (!device_.gangs || gangIndex < 0 || gangIndex >= device_.gangs->size())
        return std::nullopt;
    return supportedTypesOf(device_.gangs->at(gangIndex));
}

void DeviceEditPageState::setGangName(int gangIndex, const QString& name)
{
    // Out-of-range indexes and unchanged names are ignored. No signal is emitted here, so this
    // call does not make bindings to gangs re-evaluate.
    if (gangIndex < 0 || gangIndex >= _gangNames.size() || _gangNames.at(gangIndex) == name)
        return;
    _gangNames[gangIndex] = name;
}

void DeviceEditPageState::chooseRoom(const QString& roomId)
{
    chosenRoomId_ = roomId.isEmpty() ? std::nullopt : std::optional<QString>(roomId);
    emit changed();
}

QCoro::Task<> DeviceEditPageState::_loadRooms()
{
    QPointer<DeviceEditPageState> self(this);
    try {
        QCoro::Task<QList<core::Room>> request = api_->getRooms();
        QList<core::Room> rooms = co_await std::move(request);
        // !self is tested first, so mounted() is never called on a destroyed object.
        if (!self || !mounted())
            co_return;
        rooms_ = std::move(rooms);
        // A chosen room missing from the loaded list is dropped; a save then sees the room as
        // changed and unassigns the device.
        if (shownRoom().isEmpty())
            chosenRoomId_.reset();
    } catch (const std::exception&) {
        // The choice stays at "No Room"; nothing is reported.
        if (!self || !mounted())
            co_return;
        rooms_.clear();
        chosenRoomId_.reset();
    }
    emit changed();
}

QCoro::Task<> DeviceEditPageState::_showDeviceSelectionMenu(int gangIndex)
{
    // A fan endpoint's load is fixed to "fan", so it gets no menu.
    if (_isFanEndpoint(gangIndex))
        co_return;
    const std::optional<QStringList> supported = _getSupportedDeviceTypes(gangIndex);
    if (!supported || supported->isEmpty()) {
        messenger().showSnackBar(noTypesSnackBar(gangIndex));
        co_return;
    }
    QPointer<DeviceEditPageState> self(this);
    const auto chosen = chosenKinds_.constFind(gangIndex);
    const std::optional<QString> current =
        chosen == chosenKinds_.cend() ? std::nullopt : std::optional<QString>(*chosen);
    QCoro::Task<QVariant> sheet = messenger().showModalBottomSheet(loadKindSheet(loadKindOptions(*supported), current));
    const QVariant picked = co_await std::move(sheet);
    if (!self || !mounted())
        co_return;
    // Any result that is not a string leaves the load unchanged.
    if (picked.typeId() != QMetaType::QString)
        co_return;
    platform::Haptics::instance().selectionClick();
    chosenKinds_.insert(gangIndex, picked.toString());
    emit changed();
}

DeviceEditPageState::Json DeviceEditPageState::changedFields() const
{
    Json fields = Json::object();
    // The name is always sent, trimmed, whether or not it changed.
    fields["name"] = _name.trimmed().toStdString();
    if (!isSwitch() || _gangNames.isEmpty())
        return fields;
    // Every gang is sent, starting from the device's own JSON, so gang fields this page does not
    // edit go back unchanged. Only gangs that have a name slot get their name, and their chosen
    // load if any, written over.
    Json gangs = Json::array();
    const QList<Json> own = device_.gangs.value_or(QList<Json>());
    for (const Json& gang : own)
        gangs.push_back(gang);
    for (int i = 0; i < std::min(int(_gangNames.size()), int(own.size())); ++i) {
        Json& copy = gangs[std::size_t(i)];
        // A gang that is not a JSON object is sent as it was.
        if (!copy.is_object())
            continue;
        copy["name"] = _gangNames.at(i).trimmed().toStdString();
        if (chosenKinds_.contains(i))
            copy["connected_to"] = chosenKinds_.value(i).toStdString();
        const auto datapoint = own.at(i).find("datapoint_id");
        // A datapoint_id that is absent or null in the device's gang is left out of the request.
        if (datapoint == own.at(i).end() || datapoint->is_null())
            copy.erase("datapoint_id");
    }
    fields["gangs"] = std::move(gangs);
    return fields;
}

QCoro::Task<> DeviceEditPageState::_saveChanges()
{
    QPointer<DeviceEditPageState> self(this);
    busy_ = true;
    errorText_.reset();
    emit changed();
    // Everything the save sends is taken now: a user who leaves the page meanwhile still gets
    // every request sent; only the page's own steps are skipped once it is gone.
    core::ApiService* const api = api_;
    const QString deviceId = device_.id;
    const Json fields = changedFields();
    const std::optional<QString> chosenRoomId = chosenRoomId_;
    // Unset against unset is no change; an id against unset, or two different ids, is a change.
    const bool roomChanged = chosenRoomId_ != device_.roomId;
    const QPointer<DevicesScreenState> devicesScreen = devicesScreen_;
    try {
        // The requests run in order: the device update first, then at most one room request. A
        // failure at any step skips the steps after it and lands in the catch.
        QCoro::Task<bool> update = api->updateDevice(deviceId, fields);
        co_await std::move(update);
        if (roomChanged && !chosenRoomId) {
            QCoro::Task<bool> unassign = api->unassignDeviceFromRoom(deviceId);
            co_await std::move(unassign);
        } else if (roomChanged) {
            QCoro::Task<bool> assign = api->assignDeviceToRoom(deviceId, *chosenRoomId);
            co_await std::move(assign);
        }
        // Once the page is gone, no pop with true will follow, so the devices tab is asked to
        // reload directly. The tab may be gone too, which the QPointer taken above covers.
        if (!self || !mounted()) {
            if (devicesScreen)
                devicesScreen->reloadAfterEdit();
            co_return;
        }
        busy_ = false;
        emit changed();
        navigator().pop(true);
    } catch (const std::exception& error) {
        // What went out before the failure is stored.
        if (devicesScreen)
            devicesScreen->reloadAfterEdit();
        if (!self || !mounted())
            co_return;
        errorText_ = platform::failureText(error);
        busy_ = false;
        emit changed();
    }
}

QCoro::Task<> DeviceEditPageState::_showDeleteConfirmation()
{
    QPointer<DeviceEditPageState> self(this);
    QCoro::Task<QVariant> dialog = messenger().showDialog(deleteDialog(device_.name));
    const QVariant confirmed = co_await std::move(dialog);
    if (!self || !mounted())
        co_return;
    // Only a boolean true starts the deletion, and this coroutine does not wait for it; any other
    // dialog result leaves the device in place.
    if (confirmed.typeId() == QMetaType::Bool && confirmed.toBool())
        _deleteDevice();
}

QCoro::Task<> DeviceEditPageState::_deleteDevice()
{
    QPointer<DeviceEditPageState> self(this);
    busy_ = true;
    errorText_.reset();
    emit changed();
    try {
        QCoro::Task<bool> deletion = api_->deleteDevice(device_.id);
        co_await std::move(deletion);
        if (!self || !mounted())
            co_return;
        busy_ = false;
        emit changed();
        messenger().showSnackBar(material::withLeadingIcon(
            material::coloredSnackBar(QStringLiteral("Device deleted successfully"), material::kSuccessGreen),
            QStringLiteral("check_circle")));
        navigator().pop(true);
    } catch (const std::exception& error) {
        // With the object gone nothing more happens. If it still exists but is no longer mounted,
        // the error text is stored but no snack bar is shown.
        if (!self)
            co_return;
        errorText_ = QStringLiteral("Failed to delete device: ") + platform::failureText(error);
        busy_ = false;
        emit changed();
        if (mounted())
            messenger().showSnackBar(withSignInOffer(
                material::withLeadingIcon(material::errorSnackBar(*errorText_), QStringLiteral("error")), error));
    }
}

} // namespace devices

#include "moc_device_edit_page_state.cpp"
