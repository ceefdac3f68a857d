/*
 * Declares the dashboard's screen state for QML. It has five read-only properties that all notify
 * through the single changed signal, and two invokable actions that start their coroutines without
 * waiting for them. Its data arrive through _loadData, which initState starts.
 */
#pragma once

#include "features/app/screen_state.h"

#include "core/models/device.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace core {
class ApiService;
} // namespace core

namespace admin {

// The console's dashboard: how many devices and electricians there are, and a check of the
// stored role.
class AdminDashboardScreenState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(int deviceCount READ deviceCount NOTIFY changed)
    Q_PROPERTY(qint64 electricianTotal READ electricianTotal NOTIFY changed)
public:
    explicit AdminDashboardScreenState(QObject* parent = nullptr);
    ~AdminDashboardScreenState() override;

    bool loading() const { return loading_; }
    bool hasError() const { return errorMessage_.has_value(); }
    QString errorMessage() const { return errorMessage_.value_or(QString()); }
    // The list size is narrowed to int for the QML property.
    int deviceCount() const { return int(devices_.size()); }
    qint64 electricianTotal() const { return electricianTotal_; }
    const QList<core::Device>& devices() const { return devices_; }

    // The returned task is dropped, so QML gets control back while the load runs on.
    Q_INVOKABLE void loadData() { _loadData(); }
    Q_INVOKABLE void checkUserRole() { _checkUserRole(); }

signals:
    void changed();

protected:
    void initState() override;

private:
    QCoro::Task<> _loadData();
    QCoro::Task<> _checkUserRole();
    // The electrician total, 0 when it cannot be had.
    QCoro::Task<qint64> _loadElectricianTotal();

    // Set in initState; null until then.
    core::ApiService* api_ = nullptr;
    QList<core::Device> devices_;
    qint64 electricianTotal_ = 0;
    // Starts true, so the first frame shows loading before initState's load begins.
    bool loading_ = true;
    std::optional<QString> errorMessage_;
};

} // namespace admin
