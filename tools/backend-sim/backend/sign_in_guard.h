#pragma once

#include <chrono>
#include <map>
#include <string>

#include "backend/time_text.h"

namespace backend {

// Bounds password guessing: every failed sign-in counts against its address and its account.
// After a few failures in a row, each further try waits for a back-off that doubles up to a
// minute; a success clears its account's record only (a guesser's own account must not wipe
// its address's failures), and a quiet quarter of an hour forgets them.
class SignInGuard {
public:
    static constexpr int freeFailures = 5;

    // Throws a 429 ApiError while the address or the account waits; counts nothing.
    void admit(const std::string& address, const std::string& account, TimePoint now);
    void failed(const std::string& address, const std::string& account, TimePoint now);
    void succeeded(const std::string& account);

private:
    struct Record {
        int failures = 0;
        TimePoint last;
        TimePoint waitUntil;
    };

    Record& recordFor(const std::string& key, TimePoint now);
    void forgetQuiet(TimePoint now);

    std::map<std::string, Record> records_;
};

} // namespace backend
