/*
 * Runs jobs on a fixed set of threads while each caller blocks. run() queues a Job on its own
 * stack, and a thread runs it outside the lock, marks it done and wakes the waiters. One mutex and
 * one condition variable guard the queue, the busy count and the stop flag.
 */
#include "backend/password_pool.h"

#include <exception>

namespace backend {

struct PasswordPool::Job {
    // This reference and the Job itself live on run()'s stack, which stays valid because run()
    // waits until done is set.
    const std::function<void()>& work;
    std::exception_ptr failure;
    bool done = false;
};

PasswordPool::PasswordPool(size_t threads, size_t backlog) : backlog_(backlog)
{
    for (size_t i = 0; i < threads; ++i)
        threads_.emplace_back([this] { serve(); });
}

PasswordPool::~PasswordPool()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

bool PasswordPool::run(const std::function<void()>& job)
{
    Job entry{job, nullptr, false};
    std::unique_lock lock(mutex_);
    // Free threads take jobs at once; past them only the backlog may wait.
    const size_t free = threads_.size() - busy_;
    // Example: with 4 threads, 3 busy and a backlog of 2, up to 3 jobs may queue, and a fourth
    // caller is refused.
    if (stopping_ || queue_.size() >= free + backlog_)
        return false;
    queue_.push_back(&entry);
    wake_.notify_all();
    wake_.wait(lock, [&] { return entry.done; });
    if (entry.failure)
        std::rethrow_exception(entry.failure);
    return true;
}

void PasswordPool::serve()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The queue is empty here only when stopping, so queued jobs are still served before a
        // thread exits.
        if (queue_.empty())
            return;
        Job* job = queue_.front();
        queue_.pop_front();
        ++busy_;
        lock.unlock();
        try {
            job->work();
        } catch (...) {
            // run() rethrows the failure in the caller's thread.
            job->failure = std::current_exception();
        }
        lock.lock();
        --busy_;
        job->done = true;
        wake_.notify_all();
    }
}

} // namespace backend
