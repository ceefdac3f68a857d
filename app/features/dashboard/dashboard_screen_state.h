#pragma once

#include "core/models/device.h"
#include "core/models/room.h"
#include "core/models/unit.h"
#include "features/app/screen_state.h"
#include "features/dashboard/device_caches.h"
#include "features/dashboard/room_cards_model.h"
#include "features/dashboard/sorted_load.h"
#include "features/dashboard/unit_choices_model.h"
#include "material/navigation/modal.h"

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace core {
class ApiService;
class UnitProvider;
} // namespace core

namespace dashboard {

// The dashboard tab: loads the user's units into the shared unit provider, then the selected
// unit's rooms and devices, and shows one card per room with its lights and its air and
// climate readings, the devices without a room, room creation and the unit sheet.
class DashboardScreenState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY changed)
    Q_PROPERTY(bool showUnitSwitcher READ showUnitSwitcher NOTIFY changed)
    // {name, type}, or null without a selected unit.
    Q_PROPERTY(QVariant selectedUnit READ selectedUnit NOTIFY changed)
    // "noDevices", "emptyUnit" or "rooms".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(bool hasRooms READ hasRooms NOTIFY changed)
    Q_PROPERTY(QString noRoomsTitle READ noRoomsTitle NOTIFY changed)
    Q_PROPERTY(QString noRoomsMessage READ noRoomsMessage NOTIFY changed)
    // One card per room, in the backend's order, then one row per device without a room.
    Q_PROPERTY(dashboard::RoomCardsModel* roomCards READ roomCards CONSTANT)
    Q_PROPERTY(bool creatingRoom READ creatingRoom NOTIFY creatingRoomChanged)
    // The room-creation dialog's types, [{value, label}], and the one chosen at first.
    Q_PROPERTY(QVariantList roomTypeChoices READ roomTypeChoices CONSTANT)
    Q_PROPERTY(QString defaultRoomType READ defaultRoomType CONSTANT)
public:
    explicit DashboardScreenState(QObject* parent = nullptr);
    ~DashboardScreenState() override;

    bool loading() const { return loading_; }
    bool hasError() const { return errorText_.has_value(); }
    QString errorMessage() const { return errorText_.value_or(QString()); }
    QString errorTitle() const;
    bool showUnitSwitcher() const { return units_.size() > 1; }
    QVariant selectedUnit() const;
    QString body() const;
    bool hasRooms() const { return !rooms_.isEmpty(); }
    QString noRoomsTitle() const;
    QString noRoomsMessage() const;
    RoomCardsModel* roomCards() const { return roomCards_; }
    bool creatingRoom() const { return creatingRoom_; }
    QVariantList roomTypeChoices() const;
    QString defaultRoomType() const;

    const QList<core::Room>& rooms() const { return rooms_; }
    const QList<core::Device>& devices() const { return devices_; }

    // Pull-to-refresh and the error view's retry; the task ends with the load.
    Q_INVOKABLE QCoro::QmlTask loadData() { return _loadData(); }
    // A tap on a room's lights tile; ignored while its lights are offline.
    Q_INVOKABLE void toggleAllLights(const QString& roomId);
    Q_INVOKABLE void showAQIDetailScreen(const QString& roomId) { _showAQIDetailScreen(roomId); }
    Q_INVOKABLE void showCreateRoomDialog() { _showCreateRoomDialog(); }
    Q_INVOKABLE void showUnitSelector() { _showUnitSelector(); }
    Q_INVOKABLE void addDevice() { _addDevice(); }
    // The room-creation dialog's "Create"; closes the dialog only on success.
    Q_INVOKABLE void createRoom(const QString& name, const QString& roomType, material::Modal* dialog);

signals:
    void changed();
    void creatingRoomChanged();

private:
    // The cards follow every change of the data; the model signals only the rows that changed.
    void refreshRoomCards();
    void showRoomCards(app::KeyedRowModel::Places places);
    void initState() override;

    QCoro::Task<> _setUp();
    QCoro::Task<> _loadUnits();
    QCoro::Task<> _loadData();
    void _rebuildDeviceCaches();

    const DeviceRefs& _getDevicesInRoom(const QString& roomId) const;
    const DeviceRefs& _getOrvaneDevicesInRoom(const QString& roomId) const;
    const DeviceRefs& _getNimbrelDevicesInRoom(const QString& roomId) const;
    const DeviceRefs& _getDevicesWithoutRooms() const;
    bool _hasDevicesWithMissingRooms() const;

    QVariantMap _buildRoomCard(const core::Room& room) const;
    // The row of the room or device of that id at that place; empty when the loaded data no
    // longer holds it there.
    QVariantMap roomCardAt(int place, const QString& roomId) const;
    QVariantMap deviceWithoutRoomRowAt(int place, const QString& deviceId) const;
    QVariant _buildEnvironmentSection(const QString& roomId) const;
    QCoro::Task<> _toggleAllLights(QString roomId, QString action);
    // After a light command that may have been carried out all the same: the room's devices
    // read again and shown as the server has them.
    QCoro::Task<> _rereadRoomDevices(QString roomId);
    void _showAQIDetailScreen(const QString& roomId);
    QCoro::Task<> _showCreateRoomDialog();
    QCoro::Task<> _createRoom(QString name, QString roomType, QPointer<material::Modal> dialog);
    QCoro::Task<> _showUnitSelector();
    QCoro::Task<> _addDevice();
    // Lets the devices and their caches go, freed on a pool thread.
    void releaseDevices();
    void setCreatingRoom(bool creating);

    core::ApiService* api_ = nullptr;
    core::UnitProvider* unitProvider_ = nullptr;
    QList<core::Unit> units_;
    std::optional<core::Unit> selectedUnit_;
    QList<core::Room> rooms_;
    QList<core::Device> devices_;
    bool loading_ = true;
    std::optional<QString> errorText_;
    DeviceCaches caches_;
    // Only the latest data load applies its result, so that the rooms shown in the end are
    // those of the unit selected last.
    quint64 loadGeneration_ = 0;
    bool creatingRoom_ = false;
    RoomCardsModel* roomCards_;
    UnitChoicesModel* unitChoices_;
};

} // namespace dashboard
