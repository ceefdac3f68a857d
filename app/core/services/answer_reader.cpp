#include "core/services/answer_reader.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>

#include <malloc.h>

namespace core {

QCoro::Task<> runOffThread(std::function<void()> work)
{
    auto promise = std::make_shared<QPromise<std::exception_ptr>>();
    QFuture<std::exception_ptr> done = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        promise->addResult(failure);
        promise->finish();
        // The work read a large answer into a tree that is gone now; its pages would stay
        // with this pool thread's heap for good, as the program's memory, without this. The
        // result is handed over first: the caller goes on meanwhile.
        malloc_trim(0);
    });
    const std::exception_ptr failure = co_await done;
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace core
