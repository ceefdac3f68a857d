#pragma once

#include "core/models/wifi_network.h"
#include "core/services/wifi_credentials_manager.h"
#include "features/app/screen_state.h"
#include "provisioning/wifi_join_outcome.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace core {
class DeviceProvisioningService;
}

namespace device {

// The password for the chosen network, optionally remembered, then the hand-over to the
// connecting page.
class WifiPasswordEntryPageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    // The network as the list page shows it.
    Q_PROPERTY(QVariantMap network READ network WRITE setNetwork NOTIFY networkChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool passwordVisible MEMBER passwordVisible_ NOTIFY passwordVisibleChanged)
    Q_PROPERTY(bool saveCredentials MEMBER saveCredentials_ NOTIFY saveCredentialsChanged)
    // The field check's message from the last attempt; empty when it passed.
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY passwordErrorChanged)
public:
    static constexpr qsizetype kMaxPasswordLength = 64;

    explicit WifiPasswordEntryPageState(QObject* parent = nullptr);

    QVariantMap network() const;
    void setNetwork(const QVariantMap& network);
    QString password() const { return password_; }
    // Longer input is cut to the first 64 characters.
    void setPassword(const QString& password);
    QString passwordError() const { return passwordError_; }

    Q_INVOKABLE void connectToWifi() { _connectToWifi(); }

    // Stores the credentials when asked to (a store failure is ignored), then sends them;
    // never fails: a failure is an outcome that says why.
    static QCoro::Task<provisioning::WifiJoinOutcome> _sendCredentialsAndConnect(
        core::DeviceProvisioningService& service, core::WifiNetwork network, QString password, bool saveCredentials);

signals:
    void networkChanged();
    void passwordChanged();
    void passwordVisibleChanged();
    void saveCredentialsChanged();
    void passwordErrorChanged();

private:
    void initState() override;
    void _connectToWifi();

    core::WifiNetwork network_;
    QString password_;
    bool passwordVisible_ = false;
    bool saveCredentials_ = true;
    QString passwordError_;
    core::DeviceProvisioningService* _provisioningService = nullptr;
};

} // namespace device
