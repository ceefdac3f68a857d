#pragma once

#include "provisioning/wifi_join_outcome.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

namespace device {

// The pending outcome of handing a device its Wi-Fi credentials: the work starts once, on
// the first wait, and every wait gets its one outcome.
class CredentialHandOver : public QObject {
    Q_OBJECT
public:
    using Work = std::function<QCoro::Task<provisioning::WifiJoinOutcome>()>;

    explicit CredentialHandOver(Work work, QObject* parent = nullptr);

    QCoro::Task<provisioning::WifiJoinOutcome> result();

signals:
    void finished();

private:
    QCoro::Task<> run();

    Work work_;
    bool started_ = false;
    bool done_ = false;
    provisioning::WifiJoinOutcome outcome_;
};

} // namespace device
