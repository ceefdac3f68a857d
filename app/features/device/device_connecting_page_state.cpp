#include "features/device/device_connecting_page_state.h"

#include "features/device/credential_hand_over.h"
#include "features/device/onboarding_end.h"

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
    if (handOver_) {
        try {
            QCoro::Task<bool> outcome = handOver_->result();
            co_await std::move(outcome);
        } catch (const std::exception&) {
            // The outcome is not shown here: every ending leads to the devices screen.
        }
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
    onboarding::openDevicesScreenAlone(navigator());
}

} // namespace device
