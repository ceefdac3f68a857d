#include "features/device/credential_hand_over.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace device {

CredentialHandOver::CredentialHandOver(std::function<QCoro::Task<bool>()> work, QObject* parent)
    : QObject(parent), work_(std::move(work))
{
}

QCoro::Task<> CredentialHandOver::run()
{
    QPointer<CredentialHandOver> self(this);
    bool joined = false;
    try {
        QCoro::Task<bool> work = work_();
        joined = co_await std::move(work);
    } catch (const std::exception&) {
        joined = false;
    }
    if (!self)
        co_return;
    done_ = true;
    joined_ = joined;
    emit finished(joined);
}

QCoro::Task<bool> CredentialHandOver::result()
{
    QPointer<CredentialHandOver> self(this);
    if (!started_) {
        started_ = true;
        QCoro::Task<> running = run();
    }
    if (done_) {
        const bool joined = joined_;
        co_return joined;
    }
    const bool joined = co_await qCoro(this, &CredentialHandOver::finished);
    if (!self)
        co_return false;
    co_return joined;
}

} // namespace device
