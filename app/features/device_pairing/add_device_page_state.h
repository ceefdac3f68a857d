#pragma once

#include "features/app/screen_state.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace pairing {

// The start of onboarding: picks the device line, then opens the pairing page for it and is
// busy until that page closes.
class AddDevicePageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit AddDevicePageState(QObject* parent = nullptr);

    bool busy() const { return busy_; }
    Q_INVOKABLE void startPairing() { _startPairing(); }

signals:
    void busyChanged();

private:
    QCoro::Task<> _startPairing();
    void setBusy(bool busy);

    bool busy_ = false;
};

} // namespace pairing
