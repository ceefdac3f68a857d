#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>

namespace provisioning {

// The security scheme of a provisioning session without encryption: payloads pass unchanged.
class Security0 {
public:
    QCoro::Task<QByteArray> encrypt(QByteArray data) const;
    QCoro::Task<QByteArray> decrypt(QByteArray data) const;
};

} // namespace provisioning
