#pragma once

#include "features/app/screen_state.h"
#include "features/device_pairing/device_pairing_bloc.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace pairing {

// The pairing page of one device line: owns the page's state machine, checks the Bluetooth
// permissions, starts the scan and shows the step that the pairing state is at.
class DevicePairingPageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    // The line's wire string, given by the opener.
    Q_PROPERTY(QString deviceType MEMBER deviceType_ NOTIFY deviceTypeChanged)
    Q_PROPERTY(bool permissionsChecked READ permissionsChecked NOTIFY permissionsCheckedChanged)
    Q_PROPERTY(QString lineTitle READ lineTitle NOTIFY deviceTypeChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY pairingChanged)
    // Each device: {"name", "remoteId"}.
    Q_PROPERTY(QVariantList devices READ devices NOTIFY pairingChanged)
    Q_PROPERTY(int currentStep READ currentStep NOTIFY pairingChanged)
    Q_PROPERTY(int connectionStage READ connectionStage NOTIFY pairingChanged)
    Q_PROPERTY(QString stageText READ stageText NOTIFY pairingChanged)
    // The pairing state's line title, empty when it carries no line.
    Q_PROPERTY(QString scanLineTitle READ scanLineTitle NOTIFY pairingChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY pairingChanged)
public:
    static constexpr int kErrorSnackBarMs = 3000;
    static constexpr int kSuccessHandOverMs = 3000;

    explicit DevicePairingPageState(QObject* parent = nullptr);
    ~DevicePairingPageState() override;

    bool permissionsChecked() const { return permissionsChecked_; }
    QString lineTitle() const;
    bool isScanning() const;
    QVariantList devices() const;
    int currentStep() const;
    int connectionStage() const;
    QString stageText() const;
    QString scanLineTitle() const;
    QString failureMessage() const;

    Q_INVOKABLE void connectDevice(int index) { _connectToDevice(index); }
    Q_INVOKABLE void scanAgain();
    Q_INVOKABLE void tryAgain();
    Q_INVOKABLE void goToDevices();

    DevicePairingBloc* bloc() const { return _bloc.get(); }

signals:
    void deviceTypeChanged();
    void permissionsCheckedChanged();
    void pairingChanged();

private:
    void initState() override;
    void dispose() override;
    QCoro::Task<> _checkPermissions();
    QCoro::Task<> _connectToDevice(int index);
    void onPairingState();
    void startScanning();

    QString deviceType_;
    std::unique_ptr<DevicePairingBloc> _bloc;
    bool permissionsChecked_ = false;
    bool successShown_ = false;
    bool handedOver_ = false;
};

} // namespace pairing
