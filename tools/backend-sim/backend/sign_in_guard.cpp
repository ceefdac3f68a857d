/*
 * Keeps one failure record per key in a single map, with keys "address …" and "account …" so the
 * two kinds never collide. admit reads the later waitUntil of the two keys, failed counts a
 * failure against both and sets a back-off once a key reaches freeFailures, and succeeded erases
 * the account key only. A record quiet for fifteen minutes and past its wait is reset when it is
 * next used, or swept when the map nears mostRecords.
 */
#include "backend/sign_in_guard.h"

#include <algorithm>

#include "backend/api_error.h"

namespace backend {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr milliseconds firstWait = seconds(1);
constexpr milliseconds longestWait = seconds(60);
constexpr milliseconds quietTime = std::chrono::minutes(15);
// Past this many records the quiet ones are dropped, and the oldest if need be.
constexpr size_t mostRecords = 10000;

milliseconds waitAfter(int failures)
{
    // Only called once failures reach freeFailures, so extra starts at 0. For example 5 failures
    // give 1s, 6 give 2s and 7 give 4s; extra is capped at 6 (64s) so the shift stays small, and
    // the outer min trims that to 60s.
    const int extra = std::min(failures - SignInGuard::freeFailures, 6);
    return std::min(longestWait, firstWait * (1 << extra));
}

} // namespace

void SignInGuard::admit(const std::string& address, const std::string& account, TimePoint now)
{
    const auto waitOf = [&](const std::string& key) {
        const auto found = records_.find(key);
        return found == records_.end() ? TimePoint{} : found->second.waitUntil;
    };
    // An unknown key yields the epoch, which never blocks; the longer of the two waits wins.
    const TimePoint until = std::max(waitOf("address " + address), waitOf("account " + account));
    if (now < until) {
        // Rounded up, so 0.2s left reads "1 second" rather than 0.
        const auto left = std::chrono::ceil<seconds>(until - now).count();
        throw ApiError(429, "Too many failed sign-ins. Try again in " + std::to_string(left) +
                                (left == 1 ? " second." : " seconds."));
    }
}

void SignInGuard::failed(const std::string& address, const std::string& account, TimePoint now)
{
    // A failure can add two new records, so room is made before either is created.
    if (records_.size() + 2 > mostRecords)
        forgetQuiet(now);
    // Taking both references before incrementing is sound because std::map insertion does not
    // invalidate references to other elements.
    for (Record* record : {&recordFor("address " + address, now), &recordFor("account " + account, now)}) {
        ++record->failures;
        record->last = now;
        if (record->failures >= freeFailures)
            record->waitUntil = now + waitAfter(record->failures);
    }
}

void SignInGuard::succeeded(const std::string& account) { records_.erase("account " + account); }

SignInGuard::Record& SignInGuard::recordFor(const std::string& key, TimePoint now)
{
    auto found = records_.find(key);
    if (found != records_.end()) {
        // A stale count would otherwise make the first fresh failure wait at once.
        if (now - found->second.last >= quietTime && now >= found->second.waitUntil)
            found->second = Record{};
        return found->second;
    }
    return records_[key];
}

void SignInGuard::forgetQuiet(TimePoint now)
{
    std::erase_if(records_, [&](const auto& entry) {
        return now - entry.second.last >= quietTime && now >= entry.second.waitUntil;
    });
    while (records_.size() + 2 > mostRecords) {
        const auto oldest = std::min_element(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
            return a.second.last < b.second.last;
        });
        records_.erase(oldest);
    }
}

} // namespace backend
