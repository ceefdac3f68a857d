/*
 * Backs the admin devices screen. _loadData starts the device, electrician and user requests
 * together, builds a directory from users and electricians, and marks favorites. It then sorts the
 * devices off the UI thread into a SortedDevices. That result's list, id index, per-stage places
 * and per-stage keys replace the state's fields together, and refreshCards is called afterwards.
 * Each of the three card models, one per stage tab, builds its rows lazily through callbacks that
 * index devices_ through stagePlaces_, so those fields must only change as a group. Assigning
 * opens a bottom sheet, sends the choice and reloads; soft registration reloads once its page
 * closes.
 */
#include "features/admin/admin_devices_screen_state.h"

#include "core/services/answer_reader.h"
#include "core/services/api_service.h"
#include "core/services/network_error_handler.h"
#include "core/utils/free_off_thread.h"
#include "features/admin/assign_device_sheet_state.h"
#include "features/admin/device_stages.h"
#include "features/admin/favorite_flags.h"
#include "features/app/debug_print.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/navigation/snack_bars.h"

#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <array>

namespace admin {

namespace {

using Json = core::ApiService::Json;

// QML components that the assign sheet and the soft-registration route open.
const QUrl kAssignSheet(QStringLiteral("qrc:/Draviks/Admin/AssignDeviceSheet.qml"));
const QUrl kSoftRegisterPage(QStringLiteral("qrc:/Draviks/Admin/DeviceSoftRegisterPage.qml"));

struct StageTab {
    core::DeviceCategory stage;
    const char* label;
    const char* icon;
    const char* emptyText;
};

// This order fixes the index of every per-stage array, of stages_ and of currentTab_.
constexpr std::array<StageTab, 3> kStageTabs{{
    {core::DeviceCategory::registered, "Registered", "app_registration", "No registered devices"},
    {core::DeviceCategory::assigned, "Assigned", "assignment", "No assigned devices"},
    {core::DeviceCategory::installed, "Installed", "home", "No installed devices"},
}};

// Only the key names are logged: {"total":2,"items":[]} gives "(total, items)", and a non-object
// gives "()".
QString memberNames(const Json& object)
{
    QStringList names;
    if (object.is_object()) {
        for (auto it = object.begin(); it != object.end(); ++it)
            names.append(QString::fromStdString(it.key()));
    }
    return QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The fields a card shows. The owner label comes from the directory's user names.
QVariantMap cardOf(const core::Device& device, const QHash<QString, QString>& userNames)
{
    return {
        {QStringLiteral("id"), device.id},
        {QStringLiteral("name"), device.name},
        {QStringLiteral("owner"), ownerLabel(device.userId, userNames)},
        {QStringLiteral("connected"), device.isConnected},
        {QStringLiteral("icon"), deviceIconName(device.type)},
    };
}

} // namespace

// A load's devices in the tabs' order, and what the cards find them by. Not in the anonymous
// namespace: the load's coroutine frame holds it.
struct SortedDevices {
    QList<core::Device> devices;
    // The first of repeated ids, as a search from the front finds it.
    QHash<QString, int> index;
    // Each stage's devices by their place in devices, in the order of the stage tabs.
    std::array<QList<int>, kStageTabs.size()> stagePlaces;
    // Each stage's cards' keys.
    std::array<app::KeyedRowModel::Places, kStageTabs.size()> stageKeys;
};

namespace {

SortedDevices sortedDevices(QList<core::Device> devices, const QSet<QString>& electricianUserIds)
{
    // Places are counted after sortConnectedFirst, so every index and place refers to the sorted
    // order.
    SortedDevices sorted;
    sortConnectedFirst(devices);
    sorted.index.reserve(devices.size());
    for (int place = 0; place < devices.size(); ++place) {
        const core::Device& device = devices.at(place);
        // Ids a, b, a give the index {a: 0, b: 1}.
        if (!sorted.index.contains(device.id))
            sorted.index.insert(device.id, place);
        const std::optional<core::DeviceCategory> stage = stageOf(device, electricianUserIds);
        // A device whose stage matches no tab, or has no stage, stays in the index but appears in
        // no tab.
        for (std::size_t i = 0; i < kStageTabs.size(); ++i) {
            if (stage == kStageTabs[i].stage)
                sorted.stagePlaces[i].append(place);
        }
    }
    for (std::size_t i = 0; i < kStageTabs.size(); ++i) {
        QStringList ids;
        ids.reserve(sorted.stagePlaces[i].size());
        for (const int place : std::as_const(sorted.stagePlaces[i]))
            ids.append(devices.at(place).id);
        // The keys follow the stage's order of places, one key per card.
        sorted.stageKeys[i] = app::KeyedRowModel::placesOf(ids);
    }
    sorted.devices = std::move(devices);
    return sorted;
}

// Sorting ten thousand devices, finding their stages and indexing their cards held the UI
// thread for about 20 ms.
QCoro::Task<> sortOffThread(std::shared_ptr<SortedDevices> sorted, QList<core::Device> devices,
                            QSet<QString> electricianUserIds)
{
    // The result is written through the shared pointer, which the awaiting _loadData also holds,
    // so it can read the result once the task ends.
    return core::runOffThread(
        [sorted, devices = std::move(devices), electricianUserIds = std::move(electricianUserIds)]() mutable {
            *sorted = sortedDevices(std::move(devices), electricianUserIds);
        },
        core::PoolHeap::keep);
}

material::Page assignSheetPage(const core::Device& device, const QList<ElectricianInfo>& electricians)
{
    QVariantList entries;
    // The sheet lists each electrician, with the record id as the value it returns.
    for (const ElectricianInfo& electrician : electricians)
        entries.append(
            QVariantMap{{QStringLiteral("value"), electrician.recordId}, {QStringLiteral("label"), electrician.name}});
    return {kAssignSheet, {{QStringLiteral("deviceName"), device.name}, {QStringLiteral("electricians"), entries}}};
}

material::Modal::Options assignSheetOptions()
{
    material::Modal::Options options;
    // The sheet may take up to 90% of the height.
    options.maxHeightFraction = 0.9;
    return options;
}

material::Route softRegisterRoute()
{
    material::Route route;
    route.page.component = kSoftRegisterPage;
    return route;
}

} // namespace

AdminDevicesScreenState::AdminDevicesScreenState(QObject* parent) : ScreenState(parent)
{
    for (std::size_t i = 0; i < kStageTabs.size(); ++i) {
        const StageTab& tab = kStageTabs[i];
        // Parented to this state, so the models last as long as the state does.
        stageCards_[i] = new AdminDeviceCardsModel(this);
        stages_.append(QVariantMap{
            {QStringLiteral("label"), QString::fromLatin1(tab.label)},
            {QStringLiteral("icon"), QString::fromLatin1(tab.icon)},
            {QStringLiteral("emptyText"), QString::fromLatin1(tab.emptyText)},
            {QStringLiteral("registered"), tab.stage == core::DeviceCategory::registered},
            {QStringLiteral("devices"), QVariant::fromValue<QObject*>(stageCards_[i])},
        });
    }
}

void AdminDevicesScreenState::initState()
{
    api_ = &providers().read<core::ApiService>();
    _loadData();
}

QString AdminDevicesScreenState::errorTitle() const
{
    // The fallback title is used when errorMessage_ gives no other title.
    return core::loadFailureTitle(errorMessage_, QStringLiteral("Something went wrong"));
}

QList<const core::Device*> AdminDevicesScreenState::devicesIn(core::DeviceCategory stage) const
{
    // Worked out fresh from devices_ and the directory, not from the cached stagePlaces_.
    return devicesInStage(devices_, stage, directory_.electricianUserIds);
}

AdminDevicesScreenState::~AdminDevicesScreenState()
{
    // Rows still asked for find nothing rather than the devices let go.
    deviceIndex_.clear();
    stagePlaces_ = {};
    // std::exchange empties devices_ before the old list goes to freeOffThread.
    core::freeOffThread(std::exchange(devices_, {}));
}

void AdminDevicesScreenState::refreshCards()
{
    // Each stage's cards are made as its list shows them: ten thousand made at once held the
    // UI thread for tens of milliseconds.
    for (std::size_t i = 0; i < kStageTabs.size(); ++i) {
        AdminDeviceCardsModel* cards = stageCards_[i];
        // The callback captures this and the stage's index, and looks up devices_ and stagePlaces_
        // on each call. A place beyond the stage's list gives an empty Row.
        cards->setPlaces(stageKeys_[i], [this, cards, i](int place) {
            const QList<int>& inStage = stagePlaces_[i];
            return place < inStage.size() ? cards->rowFrom(cardOf(devices_.at(inStage.at(place)), directory_.userNames))
                                          : app::KeyedRowModel::Row();
        });
    }
}

void AdminDevicesScreenState::setCurrentTab(int index)
{
    // An index out of range, or the current tab, changes nothing and sends no signal.
    if (index < 0 || index >= int(kStageTabs.size()) || index == currentTab_)
        return;
    currentTab_ = index;
    emit currentTabChanged();
}

const core::Device* AdminDevicesScreenState::deviceWithId(const QString& id) const
{
    const auto found = deviceIndex_.constFind(id);
    // The pointer points into devices_ and is valid only until the next load replaces the list.
    return found != deviceIndex_.cend() ? &devices_.at(*found) : nullptr;
}

std::optional<core::Device> AdminDevicesScreenState::deviceById(const QString& id) const
{
    const core::Device* device = deviceWithId(id);
    // A copy, so the caller's device survives a reload that replaces devices_.
    return device ? std::optional<core::Device>(*device) : std::nullopt;
}

ElectricianInfo AdminDevicesScreenState::electricianFor(const QString& recordId) const
{
    const QList<ElectricianInfo>& electricians = directory_.electricians;
    const auto found = std::find_if(electricians.cbegin(), electricians.cend(),
                                    [&](const ElectricianInfo& e) { return e.recordId == recordId; });
    // An unknown record id falls back to the first electrician. _showAssignSheet checks that the
    // list is not empty before calling this.
    return found != electricians.cend() ? *found : electricians.first();
}

void AdminDevicesScreenState::traceStageCounts() const
{
    for (std::size_t i = 0; i < kStageTabs.size(); ++i)
        app::debugPrint(QStringLiteral("[AdminDevices] %1 devices: %2")
                            .arg(QString::fromLatin1(kStageTabs[i].label))
                            .arg(stagePlaces_[i].size()));
}

void AdminDevicesScreenState::setAssigning(std::optional<QString> deviceId)
{
    assigningDeviceId_ = std::move(deviceId);
    emit assigningChanged();
}

QCoro::Task<> AdminDevicesScreenState::_loadData()
{
    QPointer<AdminDevicesScreenState> self(this);
    loading_ = true;
    errorMessage_.reset();
    emit changed();
    // The three requests run at once.
    QCoro::Task<QList<core::Device>> devicesRequest = api_->getAllDevicesAdmin();
    QCoro::Task<Json> electriciansRequest = api_->getElectricians();
    QCoro::Task<core::UserListing> usersRequest = api_->getAllUsers();
    try {
        // The requests are awaited in order. A device or electrician failure goes to the outer
        // catch, while the user list has its own catch.
        QList<core::Device> devices = co_await std::move(devicesRequest);
        if (!self || !mounted())
            co_return;
        app::debugPrint(QStringLiteral("[AdminDevices] Retrieved %1 devices").arg(devices.size()));
        const Json electricians = co_await std::move(electriciansRequest);
        if (!self || !mounted())
            co_return;
        app::debugPrint(
            QStringLiteral("[AdminDevices] Retrieved electricians payload: %1").arg(memberNames(electricians)));
        // What stands in for a user list that failed: no users.
        core::UserListing users;
        try {
            users = co_await std::move(usersRequest);
        } catch (const std::exception& error) {
            // Owner names then come from the electrician records and the ids.
            app::debugPrint(QStringLiteral("Failed to load users: %1").arg(QString::fromUtf8(error.what())));
        }
        if (!self || !mounted())
            co_return;
        // This still runs after a failed user list, using an empty user list.
        AdminDirectory directory = buildAdminDirectory(users.users(), electricians);
        QCoro::Task<QList<core::Device>> marking = withFavoriteFlags(std::move(devices));
        QList<core::Device> marked = co_await std::move(marking);
        if (!self || !mounted())
            co_return;
        // Shared with the off-thread work, which fills it before sortOffThread's task ends.
        const auto sorted = std::make_shared<SortedDevices>();
        QCoro::Task<> sorting = sortOffThread(sorted, std::move(marked), directory.electricianUserIds);
        co_await std::move(sorting);
        if (!self || !mounted())
            co_return;
        // These five assignments all come from one load. refreshCards runs last, so the card
        // callbacks never mix old places with new devices.
        core::freeOffThread(std::exchange(devices_, std::move(sorted->devices)));
        deviceIndex_ = std::move(sorted->index);
        stagePlaces_ = std::move(sorted->stagePlaces);
        stageKeys_ = std::move(sorted->stageKeys);
        directory_ = std::move(directory);
        traceStageCounts();
        refreshCards();
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        // Only the message changes; the devices and cards from the last load stay.
        errorMessage_ = core::NetworkErrorHandler::getUserFriendlyErrorMessage(error);
    }
    loading_ = false;
    emit changed();
}

QCoro::Task<> AdminDevicesScreenState::_showAssignSheet(QString deviceId)
{
    // The device is copied before the sheet opens, because a reload while the sheet is open
    // replaces devices_.
    const std::optional<core::Device> device = deviceById(deviceId);
    if (!device || directory_.electricians.isEmpty())
        co_return;
    QPointer<AdminDevicesScreenState> self(this);
    QCoro::Task<QVariant> sheet =
        messenger().showModalBottomSheet(assignSheetPage(*device, directory_.electricians), assignSheetOptions());
    const QVariant result = co_await std::move(sheet);
    // The electricians are checked again after the sheet closes, because a reload while it was
    // open may have emptied the list, and electricianFor needs at least one.
    if (!self || !mounted() || directory_.electricians.isEmpty())
        co_return;
    const std::optional<AssignmentChoice> choice = AssignmentChoice::fromResult(result);
    // When fromResult gives no choice, nothing is sent.
    if (!choice)
        co_return;
    std::optional<QDateTime> date;
    if (choice->expectedInstallationDate)
        date = choice->expectedInstallationDate->startOfDay();
    QCoro::Task<> assignment =
        _assignDeviceToElectrician(*device, electricianFor(choice->electricianId), choice->notes, date);
    co_await std::move(assignment);
}

QCoro::Task<> AdminDevicesScreenState::_assignDeviceToElectrician(core::Device device, ElectricianInfo electrician,
                                                                  std::optional<QString> notes,
                                                                  std::optional<QDateTime> date)
{
    QPointer<AdminDevicesScreenState> self(this);
    // Set before the request, so the screen marks the device while it is being assigned.
    setAssigning(device.id);
    try {
        QCoro::Task<> request =
            api_->assignDevicesToElectrician(electrician.recordId, QStringList(1, device.id), notes, date);
        co_await std::move(request);
        if (!self || !mounted())
            co_return;
        // The name comes from the user directory by user id, falling back to the electrician
        // record's own name.
        const QString name = directory_.userNames.value(electrician.userId, electrician.name);
        messenger().showSnackBar(material::plainSnackBar(QStringLiteral("Assigned %1 to %2").arg(device.name, name)));
        QCoro::Task<> reload = _loadData();
        // The reload is awaited, so the assigning mark clears only after the new list is in.
        co_await std::move(reload);
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        messenger().showSnackBar(
            withSignInOffer(material::plainSnackBar(QStringLiteral("Failed to assign device: ") +
                                                    core::NetworkErrorHandler::getUserFriendlyErrorMessage(error)),
                            error));
    }
    // Cleared after both success and failure, as long as the state is still mounted.
    if (self && mounted())
        setAssigning(std::nullopt);
}

QCoro::Task<> AdminDevicesScreenState::_openSoftRegistration()
{
    QPointer<AdminDevicesScreenState> self(this);
    QCoro::Task<QVariant> page = navigator().push(softRegisterRoute());
    co_await std::move(page);
    if (!self || !mounted())
        co_return;
    // Reloads however the page was closed, without waiting for the load to finish.
    _loadData();
}

} // namespace admin

#include "moc_admin_devices_screen_state.cpp"
