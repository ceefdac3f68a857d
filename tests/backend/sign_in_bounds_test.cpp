// Password checks run outside the state lock, and failed sign-ins (only those) are bounded per
// address and per account.

#include "backend_fixture.h"
#include "elapsed.h"
#include "raw_connection.h"

#include "backend/sign_in_guard.h"

#include <future>

using nlohmann::json;
using namespace std::chrono_literals;

class SignInBoundsTest : public BackendTest {
protected:
    // A sign-in sent from `source`; any 127.x.y.z address reaches the server.
    RawAnswer signInFrom(const std::string& source, const std::string& email, const std::string& password)
    {
        const auto body = json{{"email", email}, {"password", password}}.dump();
        RawConnection connection(port_, source);
        EXPECT_TRUE(connection.connected()) << source;
        connection.send(rawRequest("POST", "/api/login", "127.0.0.1:" + std::to_string(port_), {}, body));
        return parseAnswer(connection.receiveUntilClosed(30s));
    }
};

TEST_F(SignInBoundsTest, APublicRequestIsAnsweredWhileWrongPasswordsAreChecked)
{
    // Real-sized password hashes; without demo data every address is unknown, and an unknown
    // address costs the same work as a wrong password.
    auto options = serverOptions(false);
    options.passwordIterations = 300000;
    startServer(options);
    const auto terms = [this] { EXPECT_EQ(call("GET", "/api/legal/terms").status, 200); };
    double alone = millisecondsOf(terms);
    for (int i = 0; i < 4; ++i)
        alone = std::min(alone, millisecondsOf(terms));
    const double signIn =
        millisecondsOf([this] { EXPECT_EQ(signInFrom("127.0.0.2", "other@example.test", "wrong-1").status, 401); });

    std::vector<std::future<int>> attempts;
    for (int i = 0; i < 6; ++i) {
        attempts.push_back(std::async(std::launch::async, [this, i] {
            return signInFrom("127.0.1." + std::to_string(i + 1), "guess@example.test", "wrong-" + std::to_string(i))
                .status;
        }));
    }
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(signIn / 3));
    // The best of a few, so that a busy machine's scheduling does not count; held behind the
    // lock, every one of them would wait.
    double during = millisecondsOf(terms);
    for (int i = 0; i < 2; ++i)
        during = std::min(during, millisecondsOf(terms));
    std::map<int, int> statuses;
    for (auto& attempt : attempts)
        ++statuses[attempt.get()];

    // Held behind the lock, the request would wait for at least the rest of one check.
    EXPECT_LT((during - alone) / signIn, 0.25)
        << "alone " << alone << " ms, during " << during << " ms, one sign-in " << signIn << " ms";
    // Only failures count: those checked before the fifth had failed were all let try.
    EXPECT_GE(statuses[401], backend::SignInGuard::freeFailures);
    EXPECT_EQ(statuses[401] + statuses[429], 6);
    // From now on the account waits.
    EXPECT_EQ(signInFrom("127.0.1.9", "guess@example.test", "wrong-7").status, 429);
}

TEST_F(SignInBoundsTest, ManyRightSignInsAtOnceAreAllLetIn)
{
    // As many as the server works on and queues at once (more are told it is busy), and more
    // than the failures an account may have before it waits.
    const backend::Options options = serverOptions();
    const size_t atOnce = options.passwordThreads + options.passwordBacklog;
    ASSERT_GT(atOnce, size_t(backend::SignInGuard::freeFailures));
    std::vector<std::future<int>> attempts;
    for (size_t i = 0; i < atOnce; ++i) {
        attempts.push_back(std::async(std::launch::async, [this] {
            return signInFrom("127.0.7.1", backend::demoOwner.email, backend::demoOwner.password).status;
        }));
    }
    std::map<int, int> statuses;
    for (auto& attempt : attempts)
        ++statuses[attempt.get()];
    EXPECT_EQ(statuses[200], int(attempts.size()));
}

TEST_F(SignInBoundsTest, FailedSignInsMakeTheAddressOrTheAccountWait)
{
    const std::string owner = backend::demoOwner.email;
    const std::string right = backend::demoOwner.password;
    struct Attempt {
        std::string source;
        std::string email;
        std::string password;
        int status;
        std::chrono::milliseconds before = 0ms; // time passing before the attempt
    };
    struct Case {
        const char* name;
        std::vector<Attempt> attempts;
    };
    auto wrongFrom = [&](const std::string& prefix, int count, bool sameAddress, bool sameAccount) {
        std::vector<Attempt> out;
        for (int i = 0; i < count; ++i) {
            const auto n = std::to_string(i + 1);
            out.push_back({sameAddress ? prefix + "1" : prefix + n,
                           sameAccount ? owner : "nobody" + n + "@example.test", "wrong", 401});
        }
        return out;
    };
    auto with = [](std::vector<Attempt> first, std::vector<Attempt> then) {
        first.insert(first.end(), then.begin(), then.end());
        return first;
    };
    const std::vector<Case> cases = {
        {"an account guessed from many addresses",
         with(wrongFrom("127.0.2.", 5, false, true), {{"127.0.2.9", owner, right, 429},
                                                      {"127.0.2.9", owner, right, 200, 1s},
                                                      {"127.0.2.9", owner, "wrong", 401}})},
        {"many accounts guessed from one address",
         with(wrongFrom("127.0.3.", 5, true, false), {{"127.0.3.1", owner, right, 429},
                                                      {"127.0.3.2", owner, right, 200},
                                                      {"127.0.3.1", owner, right, 200, 1s}})},
        {"the wait doubles while failures go on",
         with(wrongFrom("127.0.4.", 5, true, true), {{"127.0.4.1", owner, "wrong", 429, 999ms},
                                                     {"127.0.4.1", owner, "wrong", 401, 1ms},
                                                     {"127.0.4.1", owner, right, 429, 1999ms},
                                                     {"127.0.4.1", owner, right, 200, 1ms}})},
        {"a success clears its own account's failures, not its address's",
         with(wrongFrom("127.0.6.", 4, true, false), {{"127.0.6.1", owner, right, 200},
                                                      {"127.0.6.1", "nobody9@example.test", "wrong", 401},
                                                      {"127.0.6.1", owner, right, 429}})},
        {"a quiet quarter of an hour forgets the failures",
         with(wrongFrom("127.0.5.", 4, true, true), {{"127.0.5.1", owner, "wrong", 401, 15min},
                                                     {"127.0.5.1", owner, "wrong", 401},
                                                     {"127.0.5.1", owner, "wrong", 401},
                                                     {"127.0.5.1", owner, "wrong", 401}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        for (size_t i = 0; i < c.attempts.size(); ++i) {
            const auto& attempt = c.attempts[i];
            advance(attempt.before);
            const auto answer = signInFrom(attempt.source, attempt.email, attempt.password);
            EXPECT_EQ(answer.status, attempt.status) << "attempt " << i + 1 << ": " << answer.body;
            if (attempt.status == 429) {
                EXPECT_NE(answer.body.find("Too many failed sign-ins"), std::string::npos) << answer.body;
            }
        }
    }
}
