// Reads are served beside each other, as a real server serves them, while a write still has
// the state to itself.

#include "backend_fixture.h"

#include <condition_variable>
#include <future>
#include <thread>

using namespace std::chrono_literals;

// Swaps in a clock that can park one request while it holds the state, so a test can check which
// other requests still get through.
class ConcurrentReadsTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // Starts from the shared options, so only the clock differs.
        backend::Options options = serverOptions();
        // Every request reads the clock once it holds the state; the held one stays there.
        options.clock = [this] {
            holdIfArmed();
            return now();
        };
        // This stops the server that the base SetUp started and runs the held-clock one in its
        // place.
        startServer(options);
        // Nothing is armed yet, so the sign-in passes the clock without waiting.
        token_ = ownerToken();
    }

    void TearDown() override
    {
        // A parked request is freed before the base TearDown destroys the server it runs in.
        release();
        BackendTest::TearDown();
    }

    // The next request to read the clock waits there, holding the state, until release().
    void holdNextRequest()
    {
        std::lock_guard lock(holdMutex_);
        armed_ = true;
    }

    void waitUntilHeld()
    {
        std::unique_lock lock(holdMutex_);
        // Waits up to 5 seconds for held_, which holdIfArmed sets as it parks.
        ASSERT_TRUE(holdChanged_.wait_for(lock, 5s, [this] { return held_; })) << "no request reached the clock";
    }

    void release()
    {
        {
            std::lock_guard lock(holdMutex_);
            // released_ is set under the lock before the notify, so the parked waiter's check sees
            // it.
            released_ = true;
        }
        holdChanged_.notify_all();
    }

    std::future<Answer> callAsync(const std::string& method, const std::string& path,
                                  const std::optional<nlohmann::json>& body = std::nullopt)
    {
        // Capturing by value copies method, path and body into the thread, so they do not depend
        // on the caller's temporaries.
        return std::async(std::launch::async, [=, this] { return call(method, path, token_, body); });
    }

    std::string token_;

private:
    void holdIfArmed()
    {
        std::unique_lock lock(holdMutex_);
        if (!armed_)
            return;
        // Disarming on the first hit parks one request only; held_ then stays true for the rest of
        // the test.
        armed_ = false;
        held_ = true;
        holdChanged_.notify_all();
        // Bounded, so that a test that fails before its release() still ends.
        holdChanged_.wait_for(lock, 10s, [this] { return released_; });
    }

    std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    bool armed_ = false;
    bool held_ = false;
    bool released_ = false;
};

TEST_F(ConcurrentReadsTest, AReadIsAnsweredWhileAnotherReadIsUnderWay)
{
    holdNextRequest();
    auto held = callAsync("GET", "/api/reminders");
    waitUntilHeld();

    auto other = callAsync("GET", "/api/automations");
    // The second read must finish within 3 seconds while the first is still parked.
    ASSERT_EQ(other.wait_for(3s), std::future_status::ready) << "the second read waited for the first";
    EXPECT_EQ(other.get().status, 200);

    release();
    const Answer first = held.get();
    EXPECT_EQ(first.status, 200);
    EXPECT_TRUE(first.json["reminders"].is_array()) << first.body;
}

TEST_F(ConcurrentReadsTest, AWriteWaitsForTheReadUnderWayAndIsNotSeenByIt)
{
    const auto before = listOf("/api/reminders", token_, "reminders").size();
    holdNextRequest();
    auto held = callAsync("GET", "/api/reminders");
    waitUntilHeld();

    auto write = callAsync("POST", "/api/reminders",
                           nlohmann::json{{"device_id", "dev-living-switch"},
                                          {"action", "on"},
                                          {"scheduled_time", "2024-05-02T08:00:00.000Z"},
                                          {"name", "Wake"}});
    // The write must still be pending after 300 ms, because the parked read holds the state.
    EXPECT_EQ(write.wait_for(300ms), std::future_status::timeout) << "the write ran beside a read";

    release();
    const Answer read = held.get();
    // The read ran before the write, so its count is unchanged; after release the write gets 201
    // and the list grows by one.
    EXPECT_EQ(read.json["reminders"].size(), before) << "the read saw a half-made change";
    EXPECT_EQ(write.get().status, 201);
    EXPECT_EQ(listOf("/api/reminders", token_, "reminders").size(), before + 1);
}
