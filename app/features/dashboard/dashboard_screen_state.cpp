/*
 * Runs the dashboard. It loads the units first, then the selected unit's rooms, devices and
 * favourites, sorts them on a pool thread, and exposes room cards that are built row by row as the
 * list asks for them. Toggling room lights, creating a room and switching unit call the API and
 * then reload. A generation counter lets only the newest load write its results. After each await
 * a QPointer and mounted() are checked, and device lists and their caches are freed on the pool
 * thread.
 */
#include "features/dashboard/dashboard_screen_state.h"

#include "core/providers/unit_provider.h"
#include "core/services/answer_reader.h"
#include "core/services/api_service.h"
#include "core/services/favorites_service.h"
#include "core/services/network_error_handler.h"
#include "core/utils/free_off_thread.h"
#include "failure/failure.h"
#include "features/dashboard/environment_readings.h"
#include "features/dashboard/light_gangs.h"
#include "features/dashboard/reading_bands.h"
#include "features/dashboard/room_types.h"
#include "features/dashboard/symbols.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/navigation/snack_bars.h"
#include "material/theme/theme.h"
#include "platform/haptics.h"

#include <QDebug>
#include <algorithm>

namespace dashboard {

namespace {

const QUrl kAQIDetailScreen(QStringLiteral("qrc:/Draviks/Dashboard/AQIDetailScreen.qml"));
const QUrl kCreateRoomDialog(QStringLiteral("qrc:/Draviks/Dashboard/CreateRoomDialog.qml"));
const QUrl kUnitSelectorSheet(QStringLiteral("qrc:/Draviks/Dashboard/UnitSelectorSheet.qml"));

material::SnackBar lightsSnackBar(const LightsReport& report)
{
    // Durations are in milliseconds: a full success shows for 2 s, and a partial one uses the
    // error colours for 3 s.
    if (!report.partial)
        return material::plainSnackBar(report.text, 2000);
    return material::errorContainerSnackBar(report.text, 3000);
}

QString friendly(const std::exception& error) { return core::NetworkErrorHandler::getUserFriendlyErrorMessage(error); }

QString devicesText(qsizetype count)
{
    // For example, 1 gives "1 device" and 0 gives "0 devices".
    return count == 1 ? QStringLiteral("1 device") : QStringLiteral("%1 devices").arg(count);
}

QVariantMap unitView(const core::Unit& unit)
{
    return {{QStringLiteral("id"), unit.id}, {QStringLiteral("name"), unit.name}, {QStringLiteral("type"), unit.type}};
}

material::Modal::Options sheetOptions()
{
    material::Modal::Options options;
    options.maxHeightFraction = 0.7;
    return options;
}

// The unit sheet over the rows its model shows; it closes with the chosen unit's id.
material::Page unitSelectorPage(UnitChoicesModel* choices, int selectedRow)
{
    // The model goes over as a QObject pointer, so the sheet reads its rows from the model.
    return {kUnitSelectorSheet,
            {{QStringLiteral("units"), QVariant::fromValue<QObject*>(choices)},
             {QStringLiteral("selectedRow"), selectedRow}}};
}

material::Page createRoomPage(DashboardScreenState* dashboard)
{
    // The dialog gets this state so that it can call createRoom with its own Modal.
    return {kCreateRoomDialog, {{QStringLiteral("dashboard"), QVariant::fromValue(dashboard)}}};
}

} // namespace

// Both models are children of this state and are destroyed with it.
DashboardScreenState::DashboardScreenState(QObject* parent)
    : ScreenState(parent), roomCards_(new RoomCardsModel(this)), unitChoices_(new UnitChoicesModel(this))
{
}

void DashboardScreenState::initState()
{
    // Both services are read once here and kept as raw pointers for the state's lifetime.
    api_ = &providers().read<core::ApiService>();
    unitProvider_ = &providers().read<core::UnitProvider>();
    // Units load first because the data load filters by the selected unit.
    _setUp();
}

QCoro::Task<> DashboardScreenState::_setUp()
{
    QPointer<DashboardScreenState> self(this);
    QCoro::Task<> units = _loadUnits();
    co_await std::move(units);
    // A destroyed or unmounted state stops the chain before the data load.
    if (!self || !mounted())
        co_return;
    QCoro::Task<> data = _loadData();
    co_await std::move(data);
}

QCoro::Task<> DashboardScreenState::_loadUnits()
{
    QPointer<DashboardScreenState> self(this);
    // loading_ stays true when this returns; only _loadData sets it back to false.
    loading_ = true;
    emit changed();
    try {
        QCoro::Task<QList<core::Unit>> request = api_->getUnits();
        QList<core::Unit> units = co_await std::move(request);
        if (!self || !mounted())
            co_return;
        unitProvider_->setUnits(units);
        units_ = std::move(units);
        // The provider's selection replaces this state's only when the provider has one; otherwise
        // selectedUnit_ keeps its value.
        if (unitProvider_->selectedUnit())
            selectedUnit_ = unitProvider_->selectedUnit();
        emit changed();
    } catch (const std::exception& error) {
        // The data load that follows runs with the selection as it is.
        if (self)
            qWarning() << "The units could not be loaded:" << error.what();
    }
}

QCoro::Task<> DashboardScreenState::_loadData()
{
    QPointer<DashboardScreenState> self(this);
    // Each load takes a new number. A later load, including the one a lights toggle or a unit
    // switch starts, bumps it. An older load that resumes then sees the mismatch and drops its
    // results.
    const quint64 generation = ++loadGeneration_;
    loading_ = true;
    // Clears the previous error so the error view goes away while loading.
    errorText_.reset();
    emit changed();
    // Taken once, so all three requests of this load use the same unit even if the selection
    // changes during the awaits.
    const std::optional<QString> unitId = selectedUnit_ ? std::optional<QString>(selectedUnit_->id) : std::nullopt;
    try {
        QCoro::Task<QList<core::Room>> roomsRequest = api_->getRooms(unitId);
        QList<core::Room> rooms = co_await std::move(roomsRequest);
        // Checked after each await. A stale load returns without touching rooms_, devices_ or
        // loading_, and leaves loading_ to the newer load.
        if (!self || !mounted() || generation != loadGeneration_)
            co_return;
        QCoro::Task<QList<core::Device>> devicesRequest = api_->getDevices(unitId);
        QList<core::Device> loaded = co_await std::move(devicesRequest);
        if (!self || !mounted() || generation != loadGeneration_)
            co_return;
        QCoro::Task<QSet<QString>> favoritesRead = core::FavoritesService::getFavoriteDeviceIdsSet();
        const QSet<QString> favorites = co_await std::move(favoritesRead);
        if (!self || !mounted() || generation != loadGeneration_)
            co_return;
        // Held by the pool's work and this frame alike, so that neither copies the records.
        auto sorted = std::make_shared<SortedLoad>();
        sorted->rooms = std::move(rooms);
        sorted->devices = std::move(loaded);
        // The load's reads kept their free pages for one another; once it is sorted, they are
        // given back.
        QCoro::Task<> sorting = core::runOffThread(
            [sorted, favorites] {
                *sorted = sortLoad(std::move(sorted->rooms), std::move(sorted->devices), favorites);
            },
            core::PoolHeap::giveBack);
        // The pool work replaces the whole SortedLoad with sortLoad's result, which also carries
        // the caches and card places used below.
        co_await std::move(sorting);
        if (!self || !mounted() || generation != loadGeneration_) {
            // A stale sorted result is freed on the pool thread too, not on this one.
            core::freeOffThread(std::move(*sorted));
            co_return;
        }
        rooms_ = std::move(sorted->rooms);
        // The old devices and caches are released together before the new ones move in, because
        // the caches hold pointers to device records.
        releaseDevices();
        devices_ = std::move(sorted->devices);
        caches_ = std::move(sorted->caches);
        // Cards are shown only after rooms_ and caches_ are set, since building a row reads both.
        showRoomCards(std::move(sorted->cardPlaces));
    } catch (const std::exception& error) {
        if (!self || !mounted() || generation != loadGeneration_)
            co_return;
        // Only the current load shows its error.
        errorText_ = friendly(error);
    }
    // Reached by a current load on success or on error, never by a stale one.
    loading_ = false;
    emit changed();
}

// Destruction frees the device data the same way a reload does.
DashboardScreenState::~DashboardScreenState() { releaseDevices(); }

// std::exchange leaves devices_ and caches_ empty, so a second call has nothing more to free.
void DashboardScreenState::releaseDevices()
{
    // The caches share the devices: both go together, so that the last of them is let go on
    // the pool thread too.
    core::freeOffThread(std::pair(std::exchange(devices_, {}), std::exchange(caches_, {})));
}

// Rebuilt on this thread after an in-place device update; a full load gets its caches from the
// pool work instead.
void DashboardScreenState::_rebuildDeviceCaches() { caches_ = DeviceCaches(rooms_, devices_); }

// These getters return references into caches_, which become invalid whenever caches_ is replaced.
const DeviceRefs& DashboardScreenState::_getDevicesInRoom(const QString& roomId) const
{
    return caches_.devicesInRoom(roomId);
}

const DeviceRefs& DashboardScreenState::_getOrvaneDevicesInRoom(const QString& roomId) const
{
    return caches_.orvaneDevicesInRoom(roomId);
}

const DeviceRefs& DashboardScreenState::_getNimbrelDevicesInRoom(const QString& roomId) const
{
    return caches_.nimbrelDevicesInRoom(roomId);
}

const DeviceRefs& DashboardScreenState::_getDevicesWithoutRooms() const { return caches_.devicesWithoutRooms(); }

bool DashboardScreenState::_hasDevicesWithMissingRooms() const { return !_getDevicesWithoutRooms().isEmpty(); }

QString DashboardScreenState::errorTitle() const
{
    return core::loadFailureTitle(errorText_, QStringLiteral("Something went wrong"));
}

QVariant DashboardScreenState::selectedUnit() const
{
    return selectedUnit_ ? QVariant(unitView(*selectedUnit_)) : QVariant();
}

QString DashboardScreenState::body() const
{
    // With neither rooms nor devices, one of two empty views is chosen by whether a unit is
    // selected; any room or device shows the room list.
    if (devices_.isEmpty() && rooms_.isEmpty())
        return selectedUnit_ ? QStringLiteral("emptyUnit") : QStringLiteral("noDevices");
    return QStringLiteral("rooms");
}

QString DashboardScreenState::noRoomsTitle() const
{
    return selectedUnit_ ? QStringLiteral("No rooms in %1").arg(selectedUnit_->name) : QStringLiteral("No rooms yet");
}

QString DashboardScreenState::noRoomsMessage() const
{
    return selectedUnit_ ? QStringLiteral("Create rooms in this unit to organize your devices.")
                         : QStringLiteral("Create your first room to get started");
}

// Rebuilds the cards from the current rooms_ and caches after an in-place update.
void DashboardScreenState::refreshRoomCards() { showRoomCards(roomCardPlaces(rooms_, _getDevicesWithoutRooms())); }

void DashboardScreenState::showRoomCards(app::KeyedRowModel::Places places)
{
    // A row is made when the list shows it: a thousand rooms cost their keys only.
    const QStringList keys = places.keys;
    // Rooms take the first rows and devices without rooms follow. A device row's place is its row
    // minus the room count: with 3 rooms, row 5 is place 2.
    const int roomRows = int(rooms_.size());
    roomCards_->setPlaces(std::move(places), [this, keys, roomRows](int row) {
        const QString& key = keys.at(row);
        const QVariantMap card =
            key.startsWith(RoomCardsModel::kDeviceKeyPrefix)
                ? deviceWithoutRoomRowAt(row - roomRows, key.mid(RoomCardsModel::kDeviceKeyPrefix.size()))
                : roomCardAt(row, key);
        // A key that no longer matches its place gives an empty card, and so an empty Row.
        return card.isEmpty() ? app::KeyedRowModel::Row() : roomCards_->rowFrom(card);
    });
}

QVariantMap DashboardScreenState::roomCardAt(int place, const QString& roomId) const
{
    // The key must still name the room at that place; otherwise no card is built.
    const bool held = place >= 0 && place < rooms_.size() && rooms_.at(place).id == roomId;
    return held ? _buildRoomCard(rooms_.at(place)) : QVariantMap();
}

QVariantMap DashboardScreenState::deviceWithoutRoomRowAt(int place, const QString& deviceId) const
{
    const DeviceRefs& withoutRooms = _getDevicesWithoutRooms();
    if (place < 0 || place >= withoutRooms.size() || withoutRooms.at(place)->id != deviceId)
        return {};
    const core::Device* device = withoutRooms.at(place);
    return {
        {QStringLiteral("id"), RoomCardsModel::kDeviceKeyPrefix + deviceId},
        {QStringLiteral("name"), device->name},
        {QStringLiteral("kind"), QStringLiteral("deviceWithoutRoom")},
        {QStringLiteral("deviceId"), deviceId},
        {QStringLiteral("deviceType"), device->type},
        {QStringLiteral("firstWithoutRoom"), place == 0},
    };
}

QVariantMap DashboardScreenState::_buildRoomCard(const core::Room& room) const
{
    const QList<LightGang> lights = lightGangs(_getOrvaneDevicesInRoom(room.id));
    return {
        {QStringLiteral("id"), room.id},
        {QStringLiteral("name"), room.name},
        {QStringLiteral("symbol"), roomSymbol(room.name)},
        {QStringLiteral("deviceCount"), devicesText(_getDevicesInRoom(room.id).size())},
        {QStringLiteral("hasLights"), !lights.isEmpty()},
        {QStringLiteral("lightsOn"), areLightsOn(lights)},
        {QStringLiteral("lightsOffline"), areLightDevicesOffline(lights)},
        {QStringLiteral("environment"), _buildEnvironmentSection(room.id)},
        {QStringLiteral("kind"), QStringLiteral("room")},
    };
}

QVariant DashboardScreenState::_buildEnvironmentSection(const QString& roomId) const
{
    // A room with no environment reading gives an invalid QVariant.
    const std::optional<RoomEnvironment> environment = roomEnvironment(_getNimbrelDevicesInRoom(roomId));
    if (!environment)
        return {};
    return QVariantMap{
        {QStringLiteral("connected"), environment->connected},
        {QStringLiteral("temperature"), oneDecimalText(environment->temperature) + QStringLiteral("°C")},
        {QStringLiteral("temperatureColor"), temperatureColor(environment->temperature)},
        {QStringLiteral("humidity"), wholeNumberText(environment->humidity) + QLatin1Char('%')},
        {QStringLiteral("humidityColor"), humidityColor(environment->humidity)},
        {QStringLiteral("airQuality"), wholeNumberText(environment->airQuality)},
        {QStringLiteral("airQualityColor"), airQualityColor(environment->airQuality)},
    };
}

void DashboardScreenState::toggleAllLights(const QString& roomId)
{
    const QList<LightGang> lights = lightGangs(_getOrvaneDevicesInRoom(roomId));
    // When the room has no lights, or areLightDevicesOffline holds, nothing is sent and no haptic
    // plays.
    if (lights.isEmpty() || areLightDevicesOffline(lights))
        return;
    platform::Haptics::instance().mediumImpact();
    // The action sent is the opposite of areLightsOn's answer.
    _toggleAllLights(roomId, areLightsOn(lights) ? QStringLiteral("off") : QStringLiteral("on"));
}

// The arguments are taken by value so they stay valid across the awaits.
QCoro::Task<> DashboardScreenState::_toggleAllLights(QString roomId, QString action)
{
    QPointer<DashboardScreenState> self(this);
    try {
        QCoro::Task<core::ApiService::Json> request = api_->controlRoomLights(roomId, action);
        const core::ApiService::Json reply = co_await std::move(request);
        if (!self || !mounted())
            co_return;
        // The full reload is awaited first, so the report appears once the cards show the new
        // state.
        QCoro::Task<> reload = _loadData();
        co_await std::move(reload);
        if (!self || !mounted())
            co_return;
        // The report is built from the command's reply together with the action that was sent.
        messenger().showSnackBar(lightsSnackBar(lightsReport(reply, action)));
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        messenger().showSnackBar(withSignInOffer(
            material::errorSnackBar(QStringLiteral("Failed to toggle lights: ") + friendly(error), 2000), error));
        // When the command's outcome is unknown, only this room's devices are read again.
        if (core::outcomeUnknown(error))
            _rereadRoomDevices(roomId);
    }
}

QCoro::Task<> DashboardScreenState::_rereadRoomDevices(QString roomId)
{
    QPointer<DashboardScreenState> self(this);
    // The generation is read but not bumped: this is not a full load, and a load that starts
    // meanwhile wins.
    const quint64 generation = loadGeneration_;
    const std::optional<QString> unitId = selectedUnit_ ? std::optional<QString>(selectedUnit_->id) : std::nullopt;
    QList<core::Device> loaded;
    try {
        QCoro::Task<QList<core::Device>> request = api_->getDevices(unitId);
        loaded = co_await std::move(request);
    } catch (const std::exception& error) {
        // The command's failure is on the screen already; the room keeps what it shows.
        qWarning() << "The room's devices could not be read again:" << error.what();
        co_return;
    }
    // A load that began meanwhile brings the whole state anyway.
    if (!self || !mounted() || generation != loadGeneration_)
        co_return;
    // Only devices that the reply places in this room are kept, keyed by id.
    QHash<QString, core::Device> fresh;
    for (core::Device& device : loaded) {
        if (device.roomId == roomId)
            fresh.insert(device.id, std::move(device));
    }
    for (core::Device& device : devices_) {
        const auto found = fresh.constFind(device.id);
        // Only records that are already in this room and present in the reply are replaced; every
        // other record keeps its old data.
        if (device.roomId != roomId || found == fresh.cend())
            continue;
        // isFavorite is kept from the old record; the full load sets it from the favourites set,
        // which is not read here.
        const bool favorite = device.isFavorite;
        device = *found;
        device.isFavorite = favorite;
    }
    // Rebuilt so that the room's counts and light states follow the changed records.
    _rebuildDeviceCaches();
    refreshRoomCards();
    emit changed();
}

void DashboardScreenState::_showAQIDetailScreen(const QString& roomId)
{
    const DeviceRefs& sensors = _getNimbrelDevicesInRoom(roomId);
    const std::optional<RoomEnvironment> environment = roomEnvironment(sensors);
    // A room without a reading opens nothing.
    if (!environment)
        return;
    const Particulates particulates = roomParticulates(sensors);
    QCoro::Task<QVariant> shown = navigator().push(material::Page{kAQIDetailScreen,
                                                                  {{QStringLiteral("aqi"), environment->airQuality},
                                                                   {QStringLiteral("pm25"), particulates.pm25},
                                                                   {QStringLiteral("pm10"), particulates.pm10},
                                                                   {QStringLiteral("pm1"), particulates.pm1}}});
}

QCoro::Task<> DashboardScreenState::_showCreateRoomDialog()
{
    // The dialog calls createRoom itself; this coroutine only waits until showDialog's task
    // finishes.
    QCoro::Task<QVariant> dialog = messenger().showDialog(createRoomPage(this));
    co_await std::move(dialog);
}

void DashboardScreenState::createRoom(const QString& name, const QString& roomType, material::Modal* dialog)
{
    // A press while a room is being created is ignored.
    if (!creatingRoom_)
        _createRoom(name, roomType, dialog);
}

// dialog is a QPointer, so a dialog that was closed meanwhile reads as null.
QCoro::Task<> DashboardScreenState::_createRoom(QString name, QString roomType, QPointer<material::Modal> dialog)
{
    // Only the trimmed name is sent, so a name made only of spaces counts as empty.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        messenger().showSnackBar(material::plainSnackBar(QStringLiteral("Please enter a room name")));
        co_return;
    }
    // The unit comes from the provider, not from this state's selectedUnit_.
    const std::optional<core::Unit> unit = unitProvider_->selectedUnit();
    if (!unit) {
        messenger().showSnackBar(material::coloredSnackBar(
            QStringLiteral("Please select a unit first before creating a room"), bands::kOrange));
        co_return;
    }
    QPointer<DashboardScreenState> self(this);
    setCreatingRoom(true);
    try {
        QCoro::Task<core::Room> request = api_->createRoom(trimmed, roomType, unit->id);
        co_await std::move(request);
        if (!self)
            co_return;
        // creatingRoom_ is reset whenever the state still exists, even if it is no longer mounted.
        setCreatingRoom(false);
        if (!mounted())
            co_return;
        if (dialog)
            dialog->close();
        // The reload is started but not awaited, so the success message shows at once.
        _loadData();
        messenger().showSnackBar(material::plainSnackBar(QStringLiteral("Room created successfully!")));
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        setCreatingRoom(false);
        if (mounted())
            messenger().showSnackBar(withSignInOffer(
                material::errorSnackBar(QStringLiteral("Failed to create room: ") + friendly(error)), error));
    }
}

QVariantList DashboardScreenState::roomTypeChoices() const { return dashboard::roomTypeChoices(); }

// Takes the first room type, so roomTypes must not be empty.
QString DashboardScreenState::defaultRoomType() const { return roomTypes().first(); }

void DashboardScreenState::setCreatingRoom(bool creating)
{
    if (creatingRoom_ == creating)
        return;
    creatingRoom_ = creating;
    emit creatingRoomChanged();
}

QCoro::Task<> DashboardScreenState::_showUnitSelector()
{
    // With no units loaded, no sheet opens.
    if (units_.isEmpty())
        co_return;
    QPointer<DashboardScreenState> self(this);
    const std::optional<QString> selectedId = selectedUnit_ ? std::optional(selectedUnit_->id) : std::nullopt;
    // The model builds its rows first and yields the row of the selected unit.
    QCoro::Task<int> choices = unitChoices_->showUnits(units_, selectedId);
    const int selectedRow = co_await std::move(choices);
    // A second tap while the rows were made finds the sheet open.
    if (!self || !mounted() || messenger().hasModal())
        co_return;
    QCoro::Task<QVariant> sheet =
        messenger().showModalBottomSheet(unitSelectorPage(unitChoices_, selectedRow), sheetOptions());
    const QVariant chosen = co_await std::move(sheet);
    // An invalid result means the sheet was dismissed without a choice.
    if (!self || !mounted() || !chosen.isValid())
        co_return;
    const auto unit =
        std::find_if(units_.cbegin(), units_.cend(),
                     [id = chosen.toString()](const core::Unit& candidate) { return candidate.id == id; });
    // An id that is no longer in units_ changes nothing.
    if (unit == units_.cend())
        co_return;
    // Choosing the current unit again stores it but skips the reload.
    const bool changedUnit = !selectedUnit_ || selectedUnit_->id != unit->id;
    selectedUnit_ = *unit;
    unitProvider_->setSelectedUnit(*unit);
    emit changed();
    if (changedUnit)
        _loadData();
}

QCoro::Task<> DashboardScreenState::_addDevice()
{
    try {
        // A failure to open the route is logged, not shown to the user.
        QCoro::Task<QVariant> route = navigator().pushNamed(QStringLiteral("/add-device"));
        co_await std::move(route);
    } catch (const std::exception& error) {
        qWarning() << "Adding a device cannot be opened:" << error.what();
    }
}

} // namespace dashboard

#include "moc_dashboard_screen_state.cpp"
