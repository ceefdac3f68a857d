#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

// The threads that do the slow password work, apart from the request workers: a flood of
// sign-ins keeps at most `threads` cores and `threads + backlog` workers busy, and the other
// requests go on.
class PasswordPool {
public:
    PasswordPool(size_t threads, size_t backlog);
    ~PasswordPool();
    PasswordPool(const PasswordPool&) = delete;
    PasswordPool& operator=(const PasswordPool&) = delete;

    // Runs `job` on one of the pool's threads and waits until it is done; false at once, and
    // the job not run, when every thread is busy and the backlog is full. An exception of
    // the job reaches the caller.
    bool run(const std::function<void()>& job);

private:
    struct Job;
    void serve();

    size_t backlog_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job*> queue_;
    size_t busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace backend
