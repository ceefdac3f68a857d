#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

namespace device {

// The pending outcome of handing a device its Wi-Fi credentials: the work starts once, on
// the first wait, and every wait gets its one truth value.
class CredentialHandOver : public QObject {
    Q_OBJECT
public:
    explicit CredentialHandOver(std::function<QCoro::Task<bool>()> work, QObject* parent = nullptr);

    QCoro::Task<bool> result();

signals:
    void finished(bool joined);

private:
    QCoro::Task<> run();

    std::function<QCoro::Task<bool>()> work_;
    bool started_ = false;
    bool done_ = false;
    bool joined_ = false;
};

} // namespace device
