#include "core/services/answer_reader.h"

#include <QCoro/QCoroFuture>
#include <QCoreApplication>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <exception>

#include <malloc.h>

namespace core {

namespace {

// Giving pages back locks every thread's heap in turn, the UI thread's too: done as a read
// ends, it held up the screen making the cards of what was read. One trim, once reads pause.
constexpr int kGiveBackAfterMs = 250;

void giveBackOnceReadsPause()
{
    static QPointer<QTimer> pause;
    if (!pause) {
        pause = new QTimer(QCoreApplication::instance());
        pause->setSingleShot(true);
        pause->setInterval(kGiveBackAfterMs);
        QObject::connect(pause, &QTimer::timeout, [] { QThreadPool::globalInstance()->start([] { malloc_trim(0); }); });
    }
    pause->start();
}

} // namespace

QCoro::Task<> runOffThread(std::function<void()> work, PoolHeap heap)
{
    auto promise = std::make_shared<QPromise<std::exception_ptr>>();
    QFuture<std::exception_ptr> done = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work), heap] {
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        promise->addResult(failure);
        promise->finish();
    });
    const std::exception_ptr failure = co_await done;
    if (heap == PoolHeap::giveBack)
        giveBackOnceReadsPause();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace core
