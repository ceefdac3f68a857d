/*
 * Holds the devices tab's state: it loads the selected unit's devices, rooms and favourites one
 * after another, prepares them on a pool thread and swaps the result into the screen. The cards
 * model then builds each card only when it is shown, from the held device and the switch, gang and
 * fan state maps. Each switching action first shows the new state, registers what was shown before
 * with confirmed_, and sends the command. The answer then confirms the new state or rolls it back.
 * A failure whose outcome is unknown reads the device again. Every coroutine checks that the
 * object still lives and is mounted after each await before it touches any state.
 */
#include "features/devices/devices_screen_state.h"

#include "core/models/one_per_id.h"
#include "core/providers/unit_provider.h"
#include "core/services/answer_reader.h"
#include "core/services/api_service.h"
#include "core/services/favorites_service.h"
#include "core/services/network_error_handler.h"
#include "failure/failure.h"
#include "core/utils/free_off_thread.h"
#include "core/utils/json_reader.h"
#include "features/devices/device_pages.h"
#include "features/devices/gang_rules.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/navigation/snack_bars.h"
#include "platform/haptics.h"

#include <QDebug>
#include <QVariantMap>

#include <algorithm>

namespace devices {

namespace {

// The QML sheet that _showFanControlSheet opens with the properties from fanSheetProperties.
const QUrl kFanControlSheet(QStringLiteral("qrc:/Draviks/Devices/FanControlSheet.qml"));

// Gives nullopt while no unit is selected. The same value is the load's request argument and what
// followSelectedUnit compares with lastUnitId_.
std::optional<QString> selectedUnitId(const core::UnitProvider& provider)
{
    if (!provider.selectedUnit())
        return std::nullopt;
    return provider.selectedUnit()->id;
}

// devicesState hands the sheet this object, whose setFanSpeed and toggleFanFrom are the calls
// meant for the sheet. fanOn and fanLevel are the values shown now, not the server's.
QVariantMap fanSheetProperties(QObject* devicesState, const core::Device& device, bool on, int level)
{
    return {
        {QStringLiteral("devicesState"), QVariant::fromValue(devicesState)},
        {QStringLiteral("deviceId"), device.id},
        {QStringLiteral("deviceName"), device.name},
        {QStringLiteral("connected"), device.isConnected},
        {QStringLiteral("fanOn"), on},
        {QStringLiteral("fanLevel"), level},
    };
}

// One cell of a card's gang grid. index is the gang's place in device.gangs, which is the
// gangIndex that tapGang takes.
QVariantMap gangCell(int index, const QString& kind, const QString& title, const QString& label, int glyph, bool on)
{
    return {
        {QStringLiteral("index"), index}, {QStringLiteral("kind"), kind},   {QStringLiteral("title"), title},
        {QStringLiteral("label"), label}, {QStringLiteral("glyph"), glyph}, {QStringLiteral("on"), on},
    };
}

using Control = ConfirmedStates::Control;

// Keys for confirmed_. The switch and the fan level are keyed by device alone. A gang also carries
// its index, so commands to two gangs of one device are tracked apart.
ConfirmedStates::Key switchKey(const QString& deviceId) { return {deviceId, Control::deviceSwitch}; }
ConfirmedStates::Key gangKey(const QString& deviceId, int gangIndex) { return {deviceId, Control::gang, gangIndex}; }
ConfirmedStates::Key fanLevelKey(const QString& deviceId) { return {deviceId, Control::fanLevel}; }

// The states that a device's card shows, as the server gives them.
void holdServerStates(const core::Device& device, QHash<QString, bool>& switchStates,
                      QHash<QString, QHash<int, bool>>& gangStates, QHash<QString, int>& fanLevels)
{
    // A device's switch starts as its connected flag, the same default that switchIsOn falls back
    // to.
    switchStates.insert(device.id, device.isConnected);
    // Only "orvane" devices that have gangs get held gang states, one entry per gang index.
    if (device.type == QLatin1String("orvane") && device.gangs) {
        QHash<int, bool>& states = gangStates[device.id];
        for (int i = 0; i < int(device.gangs->size()); ++i)
            states.insert(i, gangStateIsOn(device.gangs->at(i)));
    }
    // The fan gang's index is used to read device.gangs, so an index that fanGangIndex finds is
    // taken to lie within gangs.
    if (const std::optional<int> fanIndex = fanGangIndex(device))
        fanLevels.insert(device.id, fanLevelOf(device.gangs->at(*fanIndex)));
}

} // namespace

// What a load shows, prepared from the answers apart from the screen: at ten thousand devices
// it held the UI thread for about 50 ms. These two are not in the anonymous namespace: the
// load's coroutine frame holds them.
struct LoadedDevices {
    QList<core::Device> devices; // one per id, the connected first
    QHash<QString, int> index;   // a device's place in devices
    QList<core::Room> rooms;     // one per id
    // Filled per device by holdServerStates. These three maps replace or merge into the screen's
    // maps of the same names.
    QHash<QString, bool> switchStates;
    QHash<QString, QHash<int, bool>> gangStates;
    QHash<QString, int> fanLevels;
};

// The answers and what they come to, shared by the load and the pool thread that prepares it.
struct LoadPreparation {
    // Moved from on the pool thread, so these are empty once preparation has run.
    QList<core::Device> answer;
    QList<core::Room> roomsAnswer;
    QSet<QString> favorites;
    // Written by the pool thread and read by the load only after its await, never at the same
    // time.
    LoadedDevices loaded;
};

namespace {

// The index is built after the partition, so every entry points at the device's final place.
// Example: [x off, y on, z on] becomes [y, z, x] with index {y:0, z:1, x:2}.
LoadedDevices prepareLoad(QList<core::Device> answer, QList<core::Room> roomsAnswer, const QSet<QString>& favorites)
{
    LoadedDevices loaded;
    loaded.devices = core::onePerId(std::move(answer));
    loaded.rooms = core::onePerId(std::move(roomsAnswer));
    for (core::Device& device : loaded.devices) {
        // Favourites come from the favourites set, not from the server answer.
        device.isFavorite = favorites.contains(device.id);
        holdServerStates(device, loaded.switchStates, loaded.gangStates, loaded.fanLevels);
    }
    // Stable, so within the connected and the unconnected groups the answer's order stays.
    std::stable_partition(loaded.devices.begin(), loaded.devices.end(),
                          [](const core::Device& device) { return device.isConnected; });
    loaded.index.reserve(loaded.devices.size());
    for (int i = 0; i < loaded.devices.size(); ++i)
        loaded.index.insert(loaded.devices.at(i).id, i);
    return loaded;
}

// The shared pointer keeps the preparation alive for both the awaiting load and the pool task,
// whichever ends last.
QCoro::Task<> prepareOffThread(std::shared_ptr<LoadPreparation> preparation)
{
    return core::runOffThread(
        [preparation] {
            preparation->loaded = prepareLoad(std::move(preparation->answer), std::move(preparation->roomsAnswer),
                                              preparation->favorites);
        },
        core::PoolHeap::keep);
}

} // namespace

// Both models have this object as parent, so they go with it.
DevicesScreenState::DevicesScreenState(QObject* parent)
    : ScreenState(parent), cards_(new DeviceCardsModel(this)), roomChips_(new RoomChipsModel(this))
{
}

DevicesScreenState::~DevicesScreenState()
{
    // Rows still asked for find nothing rather than the devices let go.
    deviceIndex_.clear();
    // std::exchange leaves devices_ empty and hands the whole old list to core::freeOffThread.
    core::freeOffThread(std::exchange(devices_, {}));
}

// api_ and unitProvider_ must be set before _loadData, which uses both.
void DevicesScreenState::initState()
{
    api_ = &providers().read<core::ApiService>();
    unitProvider_ = &providers().read<core::UnitProvider>();
    // The unit selected now is what the first load asks for, so the first check finds no
    // change and no second load follows.
    lastUnitId_ = selectedUnitId(*unitProvider_);
    connect(unitProvider_, &core::UnitProvider::changed, this, &DevicesScreenState::followSelectedUnit);
    _loadData();
}

// Reacts only to a change of the selected unit. The room filter is dropped because the chosen room
// belongs to the previous unit's rooms.
void DevicesScreenState::followSelectedUnit()
{
    const std::optional<QString> unitId = selectedUnitId(*unitProvider_);
    if (unitId == lastUnitId_)
        return;
    lastUnitId_ = unitId;
    roomFilter_.reset();
    refreshRoomChips();
    // The new unit's load starts after the next frame, with the cleared chips already drawn.
    afterNextFrame([this] { _loadData(); });
}

QString DevicesScreenState::errorTitle() const
{
    return core::loadFailureTitle(errorMessage_, QStringLiteral("Something went wrong"));
}

// Checked in this order, so loading hides an error and an empty list wins over an empty room.
// Example: a room filter set while devices_ is empty gives "noDevices", not "emptyRoom".
QString DevicesScreenState::body() const
{
    if (loading_)
        return QStringLiteral("loading");
    if (errorMessage_)
        return QStringLiteral("error");
    if (devices_.isEmpty())
        return QStringLiteral("noDevices");
    if (roomFilter_ && _filteredDevices().isEmpty())
        return QStringLiteral("emptyRoom");
    return QStringLiteral("list");
}

void DevicesScreenState::refreshRoomChips()
{
    QList<app::KeyedRowModel::Row> rows;
    rows.reserve(rooms_.size());
    for (const core::Room& room : std::as_const(rooms_))
        rows.append({room.id, room.name, roomFilter_ == room.id}); // in the order of RoomChipsModel::Roles
    roomChips_->setRows(std::move(rows));
}

bool DevicesScreenState::roomSetupBannerShown() const { return _hasDevicesWithMissingRooms(); }

// The rows are resolved through deviceWithId. An id no longer in the index gets an empty row.
void DevicesScreenState::refreshCards()
{
    // A card is made when the list shows it: thousands of devices cost their keys only.
    cards_->setKeys(_filteredDevices(), [this](const QString& deviceId) {
        const core::Device* device = deviceWithId(deviceId);
        return device ? cardOf(*device) : app::KeyedRowModel::Row();
    });
}

void DevicesScreenState::refreshCard(const QString& deviceId) { cards_->remakeRow(deviceId); }

void DevicesScreenState::chooseAllRooms()
{
    roomFilter_.reset();
    refreshRoomChips();
    refreshCards();
    emit changed();
}

// Choosing the chosen room again clears the filter. chooseRoom("k") twice goes back to "All".
void DevicesScreenState::chooseRoom(const QString& roomId)
{
    if (roomFilter_ == roomId)
        roomFilter_.reset();
    else
        roomFilter_ = roomId;
    refreshRoomChips();
    refreshCards();
    emit changed();
}

std::optional<int> DevicesScreenState::_getFanGangIndex(const core::Device& device) const
{
    return fanGangIndex(device);
}

std::optional<QString> DevicesScreenState::_getRoomNameForDevice(const std::optional<QString>& roomId) const
{
    return roomNameFor(rooms_, roomId);
}

bool DevicesScreenState::_hasDevicesWithMissingRooms() const { return hasDevicesWithMissingRooms(devices_, rooms_); }

// A device with no room matches only while no filter is set, since an empty roomId never equals a
// set filter.
QStringList DevicesScreenState::_filteredDevices() const
{
    QStringList ids;
    ids.reserve(devices_.size());
    for (const core::Device& device : devices_) {
        if (!roomFilter_ || device.roomId == roomFilter_)
            ids.append(device.id);
    }
    return ids;
}

// -1 marks an unknown id. The pointer is into devices_ and must not be kept past a load or an
// await, which may replace the list.
const core::Device* DevicesScreenState::deviceWithId(const QString& deviceId) const
{
    const int at = deviceIndex_.value(deviceId, -1);
    return at < 0 ? nullptr : &devices_.at(at);
}

// The const overload does the lookup. The cast is sound because this overload is only reached on a
// non-const object.
core::Device* DevicesScreenState::deviceWithId(const QString& deviceId)
{
    return const_cast<core::Device*>(std::as_const(*this).deviceWithId(deviceId));
}

// A held state, whether loaded or shown ahead of an answer, wins over the gang's JSON. An index
// outside gangs reads as off.
bool DevicesScreenState::gangIsOn(const core::Device& device, int gangIndex) const
{
    const auto states = gangStates_.constFind(device.id);
    if (states != gangStates_.cend() && states->contains(gangIndex))
        return states->value(gangIndex);
    return device.gangs && gangIndex < device.gangs->size() && gangStateEqualsOn(device.gangs->at(gangIndex));
}

// Devices without a fan gang read as off. Otherwise the held state comes first and the gang's JSON
// second.
bool DevicesScreenState::fanIsOn(const core::Device& device) const
{
    const std::optional<int> fanIndex = _getFanGangIndex(device);
    if (!fanIndex)
        return false;
    const auto states = gangStates_.constFind(device.id);
    if (states != gangStates_.cend() && states->contains(*fanIndex))
        return states->value(*fanIndex);
    return gangStateIsOn(device.gangs->at(*fanIndex));
}

// device.gangs must be set. cardOf calls this only when the gang grid is shown.
QVariantList DevicesScreenState::gangCellsOf(const core::Device& device) const
{
    QVariantList cells;
    const std::optional<int> fanIndex = _getFanGangIndex(device);
    for (int i = 0; i < int(device.gangs->size()); ++i) {
        const Json& gang = device.gangs->at(i);
        // Comparing with an empty optional is false, so without a fan gang every gang becomes a
        // plain cell.
        if (i == fanIndex) {
            cells.append(gangCell(i, QStringLiteral("fan"), QStringLiteral("Fan"),
                                  QStringLiteral("Speed %1").arg(fanLevel(device.id)), 0xF168, fanIsOn(device)));
            continue;
        }
        const bool on = gangIsOn(device, i);
        // A null "connected_to" says no more than a missing one.
        const auto connectedTo = gang.find("connected_to");
        const bool connected = connectedTo != gang.end() && !connectedTo->is_null();
        const DeviceTypeInfo info = connected ? deviceTypeInfo(core::json::textForm(*connectedTo))
                                              : DeviceTypeInfo{0xF02A, QStringLiteral("Device")};
        // Unnamed gangs count from one: gang 0 is titled "Gang 1".
        const QString title = gangName(gang).value_or(QStringLiteral("Gang %1").arg(i + 1));
        cells.append(gangCell(i, QStringLiteral("gang"), title, info.label, info.glyph, on));
    }
    return cells;
}

// The returned fields must stay in the order of DeviceCardsModel::Roles. A missing or extra field
// shifts every role after it.
app::KeyedRowModel::Row DevicesScreenState::cardOf(const core::Device& device) const
{
    const DeviceIcon icon = deviceIconFor(device.type);
    const std::optional<QString> roomName = _getRoomNameForDevice(device.roomId);
    const bool isSwitch = device.type == QLatin1String("orvane");
    const bool gangGridShown = isSwitch && device.gangs && !device.gangs->isEmpty();
    // In the order of DeviceCardsModel::Roles.
    return {
        device.id,
        device.name,
        isShownOnline(device),
        device.isConnected,
        icon.codePoint,
        icon.name,
        device.isFavorite,
        device.type.toLower() == QLatin1String("orvane"),
        roomName.value_or(QString()),
        roomName.has_value(),
        device.type == QLatin1String("quilvo"),
        device.batteryLevel,
        batteryGlyph(device.batteryLevel),
        device.batteryLevel <= 14,
        rooms_.isEmpty(),
        device.roomId.has_value() && !roomName,
        gangGridShown,
        !isSwitch && device.type != QLatin1String("nimbrel"),
        switchIsOn(device),
        gangGridShown ? gangCellsOf(device) : QVariantList(),
    };
}

// The prefix says which command failed. The user-friendly message of the error follows it.
void DevicesScreenState::showFailure(const QString& prefix, const std::exception& error)
{
    messenger().showSnackBar(withSignInOffer(
        material::errorSnackBar(prefix + core::NetworkErrorHandler::getUserFriendlyErrorMessage(error)), error));
}

void DevicesScreenState::commandFailed(const QString& deviceId, const QString& prefix, const std::exception& error)
{
    showFailure(prefix, error);
    // A plain failure has been rolled back by the caller already. Only an unknown outcome needs
    // the server's state.
    if (core::outcomeUnknown(error))
        _rereadDevice(deviceId);
}

// Reads the whole unit's list again and takes just this device from it.
QCoro::Task<> DevicesScreenState::_rereadDevice(QString deviceId)
{
    QPointer<DevicesScreenState> self(this);
    QList<core::Device> loaded;
    try {
        const std::optional<QString> unitId = unitProvider_ ? selectedUnitId(*unitProvider_) : std::nullopt;
        QCoro::Task<QList<core::Device>> request = api_->getDevices(unitId);
        loaded = co_await std::move(request);
    } catch (const std::exception& error) {
        // The command's failure is on the screen already; the card keeps what it shows.
        qWarning() << "The device could not be read again:" << error.what();
        co_return;
    }
    if (!self || !mounted())
        co_return;
    loaded = core::onePerId(std::move(loaded));
    const auto fresh =
        std::find_if(loaded.cbegin(), loaded.cend(), [&](const core::Device& device) { return device.id == deviceId; });
    // Looked up anew after the await, because a load may have replaced devices_ in the meantime.
    core::Device* held = deviceWithId(deviceId);
    if (fresh == loaded.cend() || !held)
        co_return;
    // Favourites are not part of the server answer, so the held flag survives the overwrite.
    const bool favorite = held->isFavorite;
    *held = *fresh;
    held->isFavorite = favorite;
    // Dropping the gang map first means that no index left over from before outlives the fresh
    // gangs when holdServerStates fills it again.
    gangStates_.remove(deviceId);
    holdServerStates(*held, switchStates_, gangStates_, fanLevels_);
    refreshCard(deviceId);
}

// Devices, rooms and favourites are awaited one after another. After each await a gone or
// unmounted screen ends the load without touching anything.
QCoro::Task<> DevicesScreenState::_loadData()
{
    QPointer<DevicesScreenState> self(this);
    loading_ = true;
    errorMessage_.reset();
    emit changed();
    try {
        const std::optional<QString> unitId = unitProvider_ ? selectedUnitId(*unitProvider_) : std::nullopt;
        QCoro::Task<QList<core::Device>> devicesRequest = api_->getDevices(unitId);
        QList<core::Device> answer = co_await std::move(devicesRequest);
        if (!self || !mounted())
            co_return;
        QCoro::Task<QList<core::Room>> roomsRequest = api_->getRooms(unitId);
        QList<core::Room> roomsAnswer = co_await std::move(roomsRequest);
        if (!self || !mounted())
            co_return;
        QCoro::Task<QSet<QString>> favoritesRead = core::FavoritesService::getFavoriteDeviceIdsSet();
        const QSet<QString> favorites = co_await std::move(favoritesRead);
        if (!self || !mounted())
            co_return;
        // favorites is copied because it is const. The two answers are moved into the shared
        // preparation.
        const auto preparation = std::make_shared<LoadPreparation>(
            LoadPreparation{std::move(answer), std::move(roomsAnswer), favorites, {}});
        QCoro::Task<> preparing = prepareOffThread(preparation);
        co_await std::move(preparing);
        if (!self || !mounted())
            co_return;
        LoadedDevices prepared = std::move(preparation->loaded);
        // The old list is handed to freeOffThread while the new one takes its place.
        core::freeOffThread(std::exchange(devices_, std::move(prepared.devices)));
        deviceIndex_ = std::move(prepared.index);
        rooms_ = std::move(prepared.rooms);
        switchStates_ = std::move(prepared.switchStates);
        gangStates_ = std::move(prepared.gangStates);
        // Unlike the other maps, fan levels are merged: the levels of devices missing from this
        // answer stay held.
        fanLevels_.insert(prepared.fanLevels);
        loading_ = false;
        errorMessage_.reset();
        refreshRoomChips();
        refreshCards();
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        errorMessage_ = core::NetworkErrorHandler::getUserFriendlyErrorMessage(error);
        loading_ = false;
    }
    // Emitted after both success and failure, but not when the screen went away.
    emit changed();
}

// The list is loaded again once the add-device route returns, whatever its result, and also when
// pushing it threw.
QCoro::Task<> DevicesScreenState::_addDevice()
{
    QPointer<DevicesScreenState> self(this);
    try {
        QCoro::Task<QVariant> route = navigator().pushNamed(QStringLiteral("/add-device"));
        co_await std::move(route);
    } catch (const std::exception& error) {
        qWarning() << "Cannot add a device:" << error.what();
    }
    if (!self || !mounted())
        co_return;
    _loadData();
}

QCoro::Task<> DevicesScreenState::_toggleFavorite(QString deviceId)
{
    QPointer<DevicesScreenState> self(this);
    bool favorite = false;
    try {
        QCoro::Task<bool> toggling = core::FavoritesService::toggleFavorite(deviceId);
        favorite = co_await std::move(toggling);
    } catch (const std::exception& error) {
        // Nothing is shown for a favourite that could not be stored.
        qWarning() << "Cannot store the favourite:" << error.what();
        // A failed store leaves the card as it was.
        co_return;
    }
    if (!self || !mounted())
        co_return;
    if (core::Device* device = deviceWithId(deviceId))
        device->isFavorite = favorite;
    refreshCard(deviceId);
}

void DevicesScreenState::openUsage(const QString& deviceId)
{
    if (const core::Device* device = deviceWithId(deviceId))
        navigator().push(consumptionPageFor(*device));
}

void DevicesScreenState::openEdit(const QString& deviceId)
{
    // The edit page gets the device with the gang states its card shows, not the last server copy.
    if (const core::Device* device = deviceWithId(deviceId))
        _openEdit(shownDevice(*device));
}

void DevicesScreenState::reloadAfterEdit()
{
    // Nothing loads once the screen is unmounted.
    if (mounted())
        _loadData();
}

// Each held gang state is written into the gang's "state" field. Example: held {1:true} on gangs
// [{}, {"state":"off"}] sets gang 1 to "on" and leaves gang 0 alone.
core::Device DevicesScreenState::shownDevice(const core::Device& device) const
{
    core::Device shown = device;
    const auto states = gangStates_.constFind(device.id);
    if (states == gangStates_.cend() || !shown.gangs)
        return shown;
    for (auto state = states->cbegin(); state != states->cend(); ++state) {
        // Indexes outside gangs and gangs that are not JSON objects are skipped.
        if (state.key() < shown.gangs->size() && (*shown.gangs)[state.key()].is_object())
            (*shown.gangs)[state.key()]["state"] = state.value() ? "on" : "off";
    }
    return shown;
}

QCoro::Task<> DevicesScreenState::_openEdit(core::Device device)
{
    QPointer<DevicesScreenState> self(this);
    QCoro::Task<QVariant> route = navigator().push(editPageFor(device, this));
    const QVariant result = co_await std::move(route);
    if (!self || !mounted())
        co_return;
    // Only a page popped with the bool true reloads. null, false or any other type leaves the list
    // as it is.
    if (result.typeId() == QMetaType::Bool && result.toBool())
        _loadData();
}

void DevicesScreenState::switchDevice(const QString& deviceId, bool on)
{
    const core::Device* device = deviceWithId(deviceId);
    // The state shown before the tap is what a refusal can roll back to.
    const bool before = device ? switchIsOn(*device) : switchStates_.value(deviceId, false);
    const ConfirmedStates::Ticket ticket = confirmed_.sent(switchKey(deviceId), before);
    // The new state shows at once, before any answer arrives.
    switchStates_.insert(deviceId, on);
    refreshCard(deviceId);
    _toggleDevice(deviceId, on, ticket);
}

QCoro::Task<> DevicesScreenState::_toggleDevice(QString deviceId, bool on, ConfirmedStates::Ticket ticket)
{
    QPointer<DevicesScreenState> self(this);
    try {
        QCoro::Task<bool> request = api_->toggleDevice(deviceId, on ? QStringLiteral("on") : QStringLiteral("off"));
        co_await std::move(request);
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        // refused gives the state to show now, if confirmed_ has one. The stored int is read as on
        // when nonzero.
        if (const std::optional<int> shown = confirmed_.refused(switchKey(deviceId))) {
            switchStates_.insert(deviceId, *shown != 0);
            refreshCard(deviceId);
        }
        commandFailed(deviceId, QStringLiteral("Error toggling device: "), error);
        co_return;
    }
    if (!self || !mounted())
        co_return;
    // The ticket lets confirmed_ tell this answer apart from later commands to the same switch. It
    // gives a state only when the card should change.
    if (const std::optional<int> shown = confirmed_.accepted(switchKey(deviceId), ticket, on)) {
        switchStates_.insert(deviceId, *shown != 0);
        refreshCard(deviceId);
    }
}

void DevicesScreenState::tapGang(const QString& deviceId, int gangIndex)
{
    const core::Device* device = deviceWithId(deviceId);
    // Taps on unknown or unconnected devices and out-of-range gangs do nothing, not even the
    // haptic.
    if (!device || !device->isConnected || !device->gangs || gangIndex < 0 || gangIndex >= device->gangs->size())
        return;
    platform::Haptics::instance().lightImpact();
    const bool before = gangIsOn(*device, gangIndex);
    const bool on = !before;
    const ConfirmedStates::Ticket ticket = confirmed_.sent(gangKey(deviceId, gangIndex), before);
    gangStates_[deviceId].insert(gangIndex, on);
    // A lower-case label such as "gang 1" for the failure message, unlike the card's "Gang 1"
    // title.
    const QString label = gangName(device->gangs->at(gangIndex)).value_or(QStringLiteral("gang %1").arg(gangIndex + 1));
    refreshCard(deviceId);
    _toggleGang(deviceId, gangIndex, label, on, ticket);
}

QCoro::Task<> DevicesScreenState::_toggleGang(QString deviceId, int gangIndex, QString label, bool on,
                                              ConfirmedStates::Ticket ticket)
{
    QPointer<DevicesScreenState> self(this);
    try {
        QCoro::Task<bool> request =
            api_->toggleDevice(deviceId, on ? QStringLiteral("on") : QStringLiteral("off"), QString::number(gangIndex));
        co_await std::move(request);
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        if (const std::optional<int> shown = confirmed_.refused(gangKey(deviceId, gangIndex))) {
            gangStates_[deviceId].insert(gangIndex, *shown != 0);
            refreshCard(deviceId);
        }
        commandFailed(deviceId, QStringLiteral("Error toggling ") + label + QStringLiteral(": "), error);
        co_return;
    }
    if (!self || !mounted())
        co_return;
    if (const std::optional<int> shown = confirmed_.accepted(gangKey(deviceId, gangIndex), ticket, on)) {
        gangStates_[deviceId].insert(gangIndex, *shown != 0);
        refreshCard(deviceId);
    }
}

void DevicesScreenState::openFanControl(const QString& deviceId)
{
    const core::Device* device = deviceWithId(deviceId);
    // Unconnected devices open no sheet.
    if (device && device->isConnected)
        _showFanControlSheet(*device);
}

QCoro::Task<> DevicesScreenState::_showFanControlSheet(core::Device device)
{
    // The device is taken by value because the coroutine outlives the caller's reference.
    material::Page sheet{kFanControlSheet, fanSheetProperties(this, device, fanIsOn(device), fanLevel(device.id))};
    QCoro::Task<QVariant> shown = messenger().showModalBottomSheet(std::move(sheet));
    // Read right after the sheet is shown, so fanSheet_ names this sheet while it is open.
    fanSheet_ = messenger().topModal();
    co_await std::move(shown);
}

void DevicesScreenState::toggleFanFrom(const QString& deviceId, bool sheetOn)
{
    const core::Device* device = deviceWithId(deviceId);
    if (!device)
        return;
    if (const std::optional<int> fanIndex = _getFanGangIndex(*device))
        _toggleFan(*device, *fanIndex, sheetOn);
}

// sheetOn is the fan state the sheet showed, so the request asks for the opposite. Nothing is
// shown ahead of the answer, so a failure has nothing to roll back.
QCoro::Task<> DevicesScreenState::_toggleFan(core::Device device, int fanIndex, bool sheetOn)
{
    QPointer<DevicesScreenState> self(this);
    // The sheet that asked; it is shown anew with the answer only while it is still open.
    const QPointer<material::Modal> askingSheet = fanSheet_;
    try {
        QCoro::Task<bool> request =
            api_->toggleFan(device.id, fanIndex, sheetOn ? QStringLiteral("off") : QStringLiteral("on"));
        co_await std::move(request);
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        commandFailed(device.id, QStringLiteral("Error toggling fan: "), error);
        co_return;
    }
    if (!self || !mounted())
        co_return;
    gangStates_[device.id].insert(fanIndex, !sheetOn);
    // A fan switched off shows level 0 and one switched on shows level 1. confirmed_ gets the same
    // level for the fan-level key.
    fanLevels_.insert(device.id, sheetOn ? 0 : 1);
    confirmed_.confirm(fanLevelKey(device.id), sheetOn ? 0 : 1);
    refreshCard(device.id);
    platform::Haptics::instance().mediumImpact();
    // A sheet closed meanwhile, or already closing, is not opened again.
    if (!askingSheet || askingSheet->closing())
        co_return;
    askingSheet->close();
    const core::Device* current = deviceWithId(device.id);
    // The sheet is rebuilt from the held device when there is one, so it shows the new on state
    // and level.
    _showFanControlSheet(current ? *current : device);
}

void DevicesScreenState::setFanSpeed(const QString& deviceId, int level)
{
    const core::Device* device = deviceWithId(deviceId);
    if (!device)
        return;
    const std::optional<int> fanIndex = _getFanGangIndex(*device);
    if (!fanIndex)
        return;
    // The level shown before the change is what a refusal can roll back to.
    const ConfirmedStates::Ticket ticket = confirmed_.sent(fanLevelKey(deviceId), fanLevel(deviceId));
    // The display holds the level clamped to 0..3. A request for 5 shows 3.
    fanLevels_.insert(deviceId, std::clamp(level, 0, 3));
    refreshCard(deviceId);
    _setFanSpeed(deviceId, *fanIndex, level, ticket);
}

QCoro::Task<> DevicesScreenState::_setFanSpeed(QString deviceId, int fanIndex, int level,
                                               ConfirmedStates::Ticket ticket)
{
    QPointer<DevicesScreenState> self(this);
    try {
        QCoro::Task<bool> request = api_->setFanSpeed(deviceId, fanIndex, level);
        co_await std::move(request);
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        if (const std::optional<int> shown = confirmed_.refused(fanLevelKey(deviceId))) {
            fanLevels_.insert(deviceId, *shown);
            refreshCard(deviceId);
        }
        commandFailed(deviceId, QStringLiteral("Error setting fan speed: "), error);
        co_return;
    }
    if (!self || !mounted())
        co_return;
    // The clamped level is what accepted compares with the display, the same value held ahead of
    // the answer.
    if (const std::optional<int> shown = confirmed_.accepted(fanLevelKey(deviceId), ticket, std::clamp(level, 0, 3))) {
        fanLevels_.insert(deviceId, *shown);
        refreshCard(deviceId);
    }
}

} // namespace devices

#include "moc_devices_screen_state.cpp"
