#pragma once

#include "features/app/screen_state.h"

#include "core/models/device.h"
#include "core/models/device_category.h"
#include "features/admin/admin_directory.h"
#include "features/admin/admin_list_models.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

namespace core {
class ApiService;
} // namespace core

namespace admin {

// The console's devices of every user by installation stage, assignment of registered
// devices to electricians, and the way to register new devices over Bluetooth LE.
class AdminDevicesScreenState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY changed)
    Q_PROPERTY(int totalDevices READ totalDevices NOTIFY changed)
    // The three tabs in stage order: [{label, icon, emptyText, registered, devices}], where
    // devices is the stage's AdminDeviceCardsModel.
    Q_PROPERTY(QVariantList stages READ stages CONSTANT)
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(bool canAssign READ canAssign NOTIFY changed)
    Q_PROPERTY(QString assigningDeviceId READ assigningDeviceId NOTIFY assigningChanged)
public:
    explicit AdminDevicesScreenState(QObject* parent = nullptr);
    ~AdminDevicesScreenState() override;

    bool loading() const { return loading_; }
    bool hasError() const { return errorMessage_.has_value(); }
    QString errorMessage() const { return errorMessage_.value_or(QString()); }
    QString errorTitle() const;
    int totalDevices() const { return int(devices_.size()); }
    QVariantList stages() const { return stages_; }
    int currentTab() const { return currentTab_; }
    void setCurrentTab(int index);
    bool canAssign() const { return !directory_.electricians.isEmpty(); }
    QString assigningDeviceId() const { return assigningDeviceId_.value_or(QString()); }

    const QList<core::Device>& devices() const { return devices_; }
    const AdminDirectory& directory() const { return directory_; }
    QList<const core::Device*> devicesIn(core::DeviceCategory stage) const;

    Q_INVOKABLE void loadData() { _loadData(); }
    Q_INVOKABLE void showAssignSheet(const QString& deviceId) { _showAssignSheet(deviceId); }
    Q_INVOKABLE void registerDevice() { _openSoftRegistration(); }

signals:
    void changed();
    void currentTabChanged();
    void assigningChanged();

protected:
    void initState() override;

private:
    QCoro::Task<> _loadData();
    QCoro::Task<> _showAssignSheet(QString deviceId);
    QCoro::Task<> _assignDeviceToElectrician(core::Device device, ElectricianInfo electrician,
                                             std::optional<QString> notes, std::optional<QDateTime> date);
    QCoro::Task<> _openSoftRegistration();

    // The cards of a load; the models signal only the rows that changed.
    void refreshCards();
    std::optional<core::Device> deviceById(const QString& id) const;
    const core::Device* deviceWithId(const QString& id) const;
    // The electrician of that record id, else the first one.
    ElectricianInfo electricianFor(const QString& recordId) const;
    void traceStageCounts() const;
    void setAssigning(std::optional<QString> deviceId);

    core::ApiService* api_ = nullptr;
    QList<core::Device> devices_;
    QHash<QString, int> deviceIndex_;
    // Each stage's devices by their place in devices_, in the order of the stage tabs.
    std::array<QList<int>, 3> stagePlaces_;
    // Each stage's cards' keys.
    std::array<app::KeyedRowModel::Places, 3> stageKeys_;
    AdminDirectory directory_;
    bool loading_ = false;
    std::optional<QString> errorMessage_;
    std::optional<QString> assigningDeviceId_;
    int currentTab_ = 0;
    std::array<AdminDeviceCardsModel*, 3> stageCards_{};
    QVariantList stages_;
};

} // namespace admin
