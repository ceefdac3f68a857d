#pragma once

#include "core/models/device_type.h"
#include "features/admin/found_devices_model.h"
#include "features/app/screen_state.h"
#include "platform/ble_central.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

namespace core {
class ApiService;
} // namespace core

namespace admin {

// How long a scan listens: at most the window, and no longer than the settle time after the
// last newly found device.
struct SoftRegisterScanTiming {
    std::chrono::milliseconds window = std::chrono::seconds(20);
    std::chrono::milliseconds settle = std::chrono::seconds(3);
};

// Registers a device's identity with the backend over Bluetooth LE: the admin picks the
// device line, the page scans for that line's devices, and for the one picked it writes a
// zero byte to the identifier characteristic, reads the identifier back and sends it to the
// backend. Talks to the Bluetooth LE central itself, not through the onboarding service.
// Closes with true after a registration.
class DeviceSoftRegisterPageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // "choosing", "working" (connecting or registering), "error", "scanning", "devices", "none"
    Q_PROPERTY(QString body READ body NOTIFY changed)
    // The app bar's "Scan Again": a line is chosen and nothing runs.
    Q_PROPERTY(bool canScanAgain READ canScanAgain NOTIFY changed)
    Q_PROPERTY(QString workingText READ workingText NOTIFY changed)
    Q_PROPERTY(QString deviceIdentifier READ deviceIdentifier NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString searchingText READ searchingText NOTIFY changed)
    Q_PROPERTY(QString foundHeading READ foundHeading NOTIFY changed)
    Q_PROPERTY(QString noDevicesTitle READ noDevicesTitle NOTIFY changed)
    Q_PROPERTY(QString noDevicesText READ noDevicesText NOTIFY changed)
    Q_PROPERTY(admin::FoundDevicesModel* devices READ devices CONSTANT)
public:
    static constexpr std::chrono::milliseconds kScanTimeout = std::chrono::seconds(25);
    static constexpr std::chrono::milliseconds kConnectTimeout = std::chrono::seconds(10);

    explicit DeviceSoftRegisterPageState(QObject* parent = nullptr);
    ~DeviceSoftRegisterPageState() override;

    QString title() const;
    QString body() const;
    bool canScanAgain() const { return deviceType_ && !scanning_ && !connecting_ && !registering_; }
    QString workingText() const { return status_.value_or(QStringLiteral("Processing...")); }
    QString deviceIdentifier() const { return deviceIdentifier_.value_or(QString()); }
    QString errorText() const { return error_.value_or(QString()); }
    QString searchingText() const;
    QString foundHeading() const;
    QString noDevicesTitle() const;
    QString noDevicesText() const;
    FoundDevicesModel* devices() const { return displayedDevices_; }

    bool isScanning() const { return scanning_; }
    bool scanCompleted() const { return scanCompleted_; }
    std::optional<QString> statusMessage() const { return status_; }
    // Shortened by tests before a scan starts.
    void setScanTiming(SoftRegisterScanTiming timing) { timing_ = timing; }

    // Run once, after the page's first frame.
    Q_INVOKABLE void open() { _selectDeviceType(); }
    Q_INVOKABLE void scanAgain() { _startScan(); }
    Q_INVOKABLE void registerDevice(int row);

signals:
    void changed();

private:
    void initState() override;
    void dispose() override;

    QCoro::Task<> _selectDeviceType();
    QCoro::Task<> _checkPermissions();
    QCoro::Task<> _startScan();
    QCoro::Task<> _stopScan(bool markCompleted = true, bool forNewScan = false);
    void _onScanResults(const QList<platform::BleScanResult>& results);
    QCoro::Task<> _onScanWindowEnded();
    void _onSettled();
    QCoro::Task<> _connectAndRegister(platform::BleDevice device);
    static QCoro::Task<> _writeEmptyToIdentifierCharacteristic(std::shared_ptr<platform::BleCentral> central,
                                                               platform::BleCharacteristic characteristic);
    static QCoro::Task<std::optional<QString>> _readDeviceIdentifier(std::shared_ptr<platform::BleCentral> central,
                                                                     platform::BleCharacteristic characteristic);
    QCoro::Task<> _showSuccess(QString identifier);
    bool _isNew(const platform::BleScanResult& result) const;
    QString _getDeviceTypeDisplayName() const;
    void cancelTimersAndSubscription();

    // Shared with the requests that outlive the page (stopping a scan, disconnecting).
    std::shared_ptr<platform::BleCentral> central_ = std::make_shared<platform::BleCentral>();
    core::ApiService* api_ = nullptr;
    SoftRegisterScanTiming timing_;

    std::optional<core::DeviceType> deviceType_;
    QList<platform::BleDevice> foundDevices_;
    FoundDevicesModel* displayedDevices_ = nullptr;
    QSet<QString> seenDeviceIds_;
    bool scanning_ = false;
    bool connecting_ = false;
    bool registering_ = false;
    bool scanCompleted_ = false;
    std::optional<QString> status_;
    std::optional<QString> error_;
    std::optional<QString> deviceIdentifier_;
    // The device being registered, so that closing the page can let it go.
    std::optional<QString> registeringDeviceId_;

    QTimer scanTimer_;
    QTimer settleTimer_;
    QMetaObject::Connection scanSubscription_;
};

} // namespace admin
