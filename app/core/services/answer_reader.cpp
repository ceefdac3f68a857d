#include "core/services/answer_reader.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>

#include <malloc.h>

namespace core {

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
        // The result is handed over first: the caller goes on meanwhile.
        if (heap == PoolHeap::giveBack)
            malloc_trim(0);
    });
    const std::exception_ptr failure = co_await done;
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace core
