/*
 * Runs the hand-over work once and lets any number of callers wait for its outcome. The first
 * result() starts run(), which awaits the work and stores its outcome, a thrown exception becoming
 * a failed one, then emits finished. Later callers read the stored outcome, or wait for finished
 * when it is not in yet.
 */
#include "features/device/credential_hand_over.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace device {

CredentialHandOver::CredentialHandOver(Work work, QObject* parent) : QObject(parent), work_(std::move(work)) {}

QCoro::Task<> CredentialHandOver::run()
{
    QPointer<CredentialHandOver> self(this);
    provisioning::WifiJoinOutcome outcome;
    try {
        QCoro::Task<provisioning::WifiJoinOutcome> work = work_();
        outcome = co_await std::move(work);
    } catch (const std::exception& error) {
        // The exception's text becomes the failure reason, so a waiter always gets an outcome
        // rather than an exception.
        outcome = provisioning::WifiJoinOutcome::failed(QString::fromUtf8(error.what()));
    }
    // An object destroyed while the work ran stores nothing and emits nothing.
    if (!self)
        co_return;
    // Both are set before finished, so a waiter that resumes on the signal reads the outcome.
    done_ = true;
    outcome_ = outcome;
    emit finished();
}

QCoro::Task<provisioning::WifiJoinOutcome> CredentialHandOver::result()
{
    QPointer<CredentialHandOver> self(this);
    if (!started_) {
        started_ = true;
        // QCoro tasks start at once, so work that ends without suspending has already set done_ by
        // the check below.
        QCoro::Task<> running = run();
    }
    if (!done_) {
        auto finishing = qCoro(this, &CredentialHandOver::finished);
        co_await std::move(finishing);
        // Destroyed while waiting: a failed outcome with an empty reason.
        if (!self)
            co_return provisioning::WifiJoinOutcome::failed(QString());
    }
    const provisioning::WifiJoinOutcome outcome = outcome_;
    co_return outcome;
}

} // namespace device

#include "moc_credential_hand_over.cpp"
