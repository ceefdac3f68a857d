#pragma once

#include "features/app/screen_state.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace device {

class CredentialHandOver;

// Waits while the device takes the credentials, then ends the onboarding on the devices
// screen, whatever the outcome; a device that did not join is reported there.
class DeviceConnectingPageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* handOver READ handOver WRITE setHandOver NOTIFY handOverChanged)
    // The network the device is to join, as listed.
    Q_PROPERTY(QString ssid MEMBER ssid_ NOTIFY ssidChanged)
    // The pulse and the ring run until the outcome is in.
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)
public:
    // A little longer than a page's entry transition.
    static constexpr qint64 kEntryTransitionMs = 350;

    explicit DeviceConnectingPageState(QObject* parent = nullptr);

    QObject* handOver() const;
    // Takes ownership of the hand-over.
    void setHandOver(QObject* handOver);
    bool animating() const { return animating_; }

signals:
    void handOverChanged();
    void ssidChanged();
    void animatingChanged();

private:
    void initState() override;
    QCoro::Task<> _handleConnection();

    QPointer<CredentialHandOver> handOver_;
    QString ssid_;
    QElapsedTimer shown_;
    bool animating_ = true;
};

} // namespace device
