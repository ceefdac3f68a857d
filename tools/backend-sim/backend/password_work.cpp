/*
 * Keeps the password results a route asks for and hands them back once they are worked out. The
 * first time a pair is asked for, an empty entry is stored and PasswordWorkNeeded is thrown.
 * runPending then fills every empty entry outside the lock, and the route's next run finds the
 * filled entry and returns it.
 */
#include "backend/password_work.h"

#include "backend/crypto.h"

namespace backend {

namespace {

bool sameHash(const PasswordHash& a, const PasswordHash& b)
{
    // Salt, hash and iterations must all agree, so a stored hash that changed between runs counts
    // as a new check.
    return a.salt == b.salt && a.hash == b.hash && a.iterations == b.iterations;
}

} // namespace

bool PasswordWork::matches(const std::string& password, const PasswordHash& stored)
{
    for (const auto& check : checks_) {
        if (check.password == password && sameHash(check.stored, stored)) {
            if (check.matches)
                return *check.matches;
            // An entry that is still empty means runPending has not run since it was asked for, so
            // the route must leave the lock once more.
            throw PasswordWorkNeeded{};
        }
    }
    checks_.push_back(Check{password, stored, std::nullopt});
    throw PasswordWorkNeeded{};
}

PasswordHash PasswordWork::newHash(const std::string& password)
{
    for (const auto& entry : newHashes_) {
        if (entry.password == password) {
            if (entry.hash)
                return *entry.hash;
            throw PasswordWorkNeeded{};
        }
    }
    newHashes_.push_back(NewHash{password, std::nullopt});
    throw PasswordWorkNeeded{};
}

void PasswordWork::runPending()
{
    for (auto& check : checks_) {
        if (!check.matches)
            check.matches = verifyPassword(check.password, check.stored);
    }
    for (auto& entry : newHashes_) {
        // Each run fills only what is still missing, so a hash made on an earlier run is never
        // made again and newHash stays the same on every run.
        if (!entry.hash)
            entry.hash = hashPassword(entry.password, iterations_);
    }
}

} // namespace backend
