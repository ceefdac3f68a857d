#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/demo_data.h"
#include "backend/server.h"

// One answer of the server.
struct Answer {
    int status = 0;
    std::string body;
    std::string contentType;
    nlohmann::json json; // null when the body is not JSON
    std::string message() const { return json.value("message", ""); }
};

// A server on a random loopback port with the demo data, a state file in a fresh folder and
// a clock that only moves when a test moves it.
class BackendTest : public ::testing::Test {
protected:
    static constexpr const char* startTime = "2024-05-01T10:00:00Z";

    void SetUp() override;
    void TearDown() override;

    // The options every test server gets: the fixture's clock, state file, log and cheap hashes.
    backend::Options serverOptions(bool demo = true);
    void startServer(bool demo = true);
    // Stops the server and starts one with these options.
    void startServer(const backend::Options& options);
    // Stops the server and starts a new one on the same state file.
    void restart(bool demo = true);

    Answer call(const std::string& method, const std::string& path, const std::string& token = {},
                const std::optional<nlohmann::json>& body = std::nullopt);
    Answer callRaw(const std::string& method, const std::string& path, const std::string& token,
                   const std::string& body);

    // The list under `key` of a GET answer, by value: a range-for over a member of the
    // temporary answer would outlive it.
    nlohmann::json listOf(const std::string& path, const std::string& token, const char* key);

    // The record with that id in the list, or null.
    nlohmann::json recordIn(const std::string& path, const std::string& token, const char* key, const std::string& id);

    std::string signIn(const std::string& email, const std::string& password);
    std::string ownerToken() { return signIn(backend::demoOwner.email, backend::demoOwner.password); }
    std::string adminToken() { return signIn(backend::demoAdmin.email, backend::demoAdmin.password); }
    std::string electricianToken() { return signIn(backend::demoElectrician.email, backend::demoElectrician.password); }
    // Registers a new owner and returns the token.
    std::string newOwner(const std::string& email);

    // The device as the owner's device list shows it.
    nlohmann::json ownerDevice(const std::string& token, const std::string& id);
    nlohmann::json gang(const std::string& token, const std::string& deviceId, size_t index);

    void advance(std::chrono::milliseconds step) { nowMs_ += step.count(); }
    backend::TimePoint now() const { return backend::TimePoint{std::chrono::milliseconds{nowMs_.load()}}; }

    std::string stateFileText() const;
    // The lines the server has logged so far.
    std::vector<std::string> logLines();

    std::filesystem::path folder_;
    std::filesystem::path dataFile_;
    std::unique_ptr<backend::Server> server_;
    int port_ = 0;

private:
    std::atomic<long long> nowMs_{0};
    std::mutex logMutex_;
    std::vector<std::string> logLines_;
};
