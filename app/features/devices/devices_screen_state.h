#pragma once

#include "core/models/device.h"
#include "core/models/room.h"
#include "features/devices/confirmed_states.h"
#include "features/app/screen_state.h"
#include "features/devices/device_cards_model.h"
#include "features/devices/room_chips_model.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace core {
class ApiService;
class UnitProvider;
} // namespace core

namespace material {
class Modal;
}

namespace devices {

// The devices tab: the devices of the selected unit with room filter chips, their switch,
// gang and fan state, and every switching action with its immediate display and rollback.
class DevicesScreenState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY changed)
    // "loading", "error", "noDevices", "emptyRoom" or "list"
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(bool filterStripShown READ filterStripShown NOTIFY changed)
    Q_PROPERTY(bool allChipSelected READ allChipSelected NOTIFY changed)
    // The chosen room's row among the room chips; -1 for "All" or a room no longer listed.
    Q_PROPERTY(int chosenRoomRow READ chosenRoomRow NOTIFY changed)
    // One row per room of the unit.
    Q_PROPERTY(devices::RoomChipsModel* roomChips READ roomChips CONSTANT)
    Q_PROPERTY(bool roomSetupBannerShown READ roomSetupBannerShown NOTIFY changed)
    // One row per filtered device: what its card shows.
    Q_PROPERTY(devices::DeviceCardsModel* cards READ cards CONSTANT)
public:
    explicit DevicesScreenState(QObject* parent = nullptr);
    ~DevicesScreenState() override;

    bool loading() const { return loading_; }
    QString errorMessage() const { return errorMessage_.value_or(QString()); }
    QString errorTitle() const;
    QString body() const;
    bool filterStripShown() const { return !loading_ && !(rooms_.isEmpty() && devices_.isEmpty()); }
    bool allChipSelected() const { return !roomFilter_.has_value(); }
    int chosenRoomRow() const { return roomFilter_ ? roomChips_->rowOf(*roomFilter_) : -1; }
    RoomChipsModel* roomChips() const { return roomChips_; }
    bool roomSetupBannerShown() const;
    DeviceCardsModel* cards() const { return cards_; }

    Q_INVOKABLE void loadData() { _loadData(); }
    Q_INVOKABLE void chooseAllRooms();
    Q_INVOKABLE void chooseRoom(const QString& roomId);
    Q_INVOKABLE void addDevice() { _addDevice(); }
    Q_INVOKABLE void toggleFavorite(const QString& deviceId) { _toggleFavorite(deviceId); }
    Q_INVOKABLE void openUsage(const QString& deviceId);
    Q_INVOKABLE void openEdit(const QString& deviceId);
    Q_INVOKABLE void switchDevice(const QString& deviceId, bool on);
    Q_INVOKABLE void tapGang(const QString& deviceId, int gangIndex);
    Q_INVOKABLE void openFanControl(const QString& deviceId);

    // For the device edit page: a save that went out ended without the page's pop with true.
    void reloadAfterEdit();

    // For the fan control sheet.
    void setFanSpeed(const QString& deviceId, int level);
    void toggleFanFrom(const QString& deviceId, bool sheetOn);

    std::optional<int> _getFanGangIndex(const core::Device& device) const;
    std::optional<QString> _getRoomNameForDevice(const std::optional<QString>& roomId) const;
    bool _hasDevicesWithMissingRooms() const;
    // The ids of the devices that the room filter lets through, in the tab's order.
    QStringList _filteredDevices() const;

signals:
    void changed();

private:
    void initState() override;
    void followSelectedUnit();

    QCoro::Task<> _loadData();
    QCoro::Task<> _addDevice();
    QCoro::Task<> _toggleFavorite(QString deviceId);
    QCoro::Task<> _openEdit(core::Device device);
    QCoro::Task<> _toggleDevice(QString deviceId, bool on, ConfirmedStates::Ticket ticket);
    QCoro::Task<> _toggleGang(QString deviceId, int gangIndex, QString label, bool on, ConfirmedStates::Ticket ticket);
    QCoro::Task<> _showFanControlSheet(core::Device device);
    QCoro::Task<> _toggleFan(core::Device device, int fanIndex, bool sheetOn);
    QCoro::Task<> _setFanSpeed(QString deviceId, int fanIndex, int level, ConfirmedStates::Ticket ticket);

    const core::Device* deviceWithId(const QString& deviceId) const;
    core::Device* deviceWithId(const QString& deviceId);
    // The device with the gang states that its card shows.
    core::Device shownDevice(const core::Device& device) const;
    bool switchIsOn(const core::Device& device) const { return switchStates_.value(device.id, device.isConnected); }
    bool gangIsOn(const core::Device& device, int gangIndex) const;
    bool fanIsOn(const core::Device& device) const;
    int fanLevel(const QString& deviceId) const { return fanLevels_.value(deviceId, 0); }
    app::KeyedRowModel::Row cardOf(const core::Device& device) const;
    // Shows the filtered devices' cards; redraws the card of one device.
    void refreshCards();
    void refreshCard(const QString& deviceId);
    void refreshRoomChips();
    QVariantList gangCellsOf(const core::Device& device) const;
    void showFailure(const QString& prefix, const std::exception& error);
    // A command for the device failed: the failure is shown; when the command may have been
    // carried out all the same, the device's state is read again and shown as the server has it.
    void commandFailed(const QString& deviceId, const QString& prefix, const std::exception& error);
    QCoro::Task<> _rereadDevice(QString deviceId);

    core::ApiService* api_ = nullptr;
    QPointer<core::UnitProvider> unitProvider_;

    QList<core::Device> devices_;
    QHash<QString, int> deviceIndex_; // a device's place in devices_
    QList<core::Room> rooms_;
    bool loading_ = false;
    std::optional<QString> errorMessage_;
    std::optional<QString> roomFilter_;
    QHash<QString, bool> switchStates_;
    QHash<QString, QHash<int, bool>> gangStates_;
    QHash<QString, int> fanLevels_;
    ConfirmedStates confirmed_;
    std::optional<QString> lastUnitId_;
    QPointer<material::Modal> fanSheet_;
    DeviceCardsModel* cards_;
    RoomChipsModel* roomChips_;
};

} // namespace devices
