#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/records.h"

namespace backend {

// Thrown by PasswordWork when a route needs a result that has not been worked out yet.
struct PasswordWorkNeeded {};

// Password hashing is slow on purpose, so it never runs while the state is locked. A route
// asks for what it needs; the first time, the request leaves the lock, does the work and runs
// the route again from the start, on the state as it is then. One object serves every run of
// one request.
class PasswordWork {
public:
    explicit PasswordWork(int iterations) : iterations_(iterations) {}

    // Whether `password` matches `stored`.
    bool matches(const std::string& password, const PasswordHash& stored);
    // A new hash of `password`, the same on every run of the request.
    PasswordHash newHash(const std::string& password);

    // Works out what the last run asked for; called without the lock.
    void runPending();

private:
    struct Check {
        std::string password;
        PasswordHash stored;
        std::optional<bool> matches;
    };
    struct NewHash {
        std::string password;
        std::optional<PasswordHash> hash;
    };

    int iterations_;
    std::vector<Check> checks_;
    std::vector<NewHash> newHashes_;
};

} // namespace backend
