#include "features/device/device_connecting_page_state.h"

#include "features/device/credential_hand_over.h"
#include "features/device/onboarding_end.h"
#include "features/device/wifi_join.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace device {

DeviceConnectingPageState::DeviceConnectingPageState(QObject* parent) : ScreenState(parent) {}

QObject* DeviceConnectingPageState::handOver() const { return handOver_; }

void DeviceConnectingPageState::setHandOver(QObject* handOver)
{
    handOver_ = qobject_cast<CredentialHandOver*>(handOver);
    if (handOver_)
        handOver_->setParent(this);
    emit handOverChanged();
}

void DeviceConnectingPageState::initState()
{
    shown_.start();
    _handleConnection();
}

QCoro::Task<> DeviceConnectingPageState::_handleConnection()
{
    QPointer<DeviceConnectingPageState> self(this);
    provisioning::WifiJoinOutcome outcome = provisioning::WifiJoinOutcome::joined();
    if (handOver_) {
        QCoro::Task<provisioning::WifiJoinOutcome> waiting = handOver_->result();
        outcome = co_await std::move(waiting);
    }
    if (!self || !mounted())
        co_return;
    // An outcome that is in at once (no device left to talk to) must still let this page
    // finish coming in: the page stack cannot replace itself in the middle of a replace.
    const qint64 shownMs = shown_.elapsed();
    if (shownMs < kEntryTransitionMs) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(kEntryTransitionMs - shownMs));
        if (!self || !mounted())
            co_return;
    }
    animating_ = false;
    emit animatingChanged();
    // Not shown here: the devices screen opens with it.
    std::optional<QString> failure;
    if (!outcome.hasJoined())
        failure = onboarding::joinFailureMessage(ssid_, outcome);
    onboarding::openDevicesScreenAlone(navigator(), messenger(), failure);
}

} // namespace device

#include "moc_device_connecting_page_state.cpp"
