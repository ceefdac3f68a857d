/*
 * Gives each test its own server: a fresh temp folder holds the state file, the server listens on
 * a loopback port, its clock reads the fixture's counter and its log lines are collected under a
 * mutex. call turns an optional JSON body into text and hands it to callRaw, which sends one
 * httplib request with an optional bearer token and parses the reply. listOf, recordIn, the
 * sign-in helpers, ownerDevice and gang are all built on call. SetUp must run before any request,
 * since it fixes port_, and TearDown destroys the server before it removes the folder.
 */
#include "backend_fixture.h"

#include <fstream>
#include <sstream>

#include "backend/crypto.h"

namespace {

// Cheap hashes keep the suite fast; the stored count travels with each hash.
constexpr int testPasswordIterations = 1000;

} // namespace

void BackendTest::SetUp()
{
    // The random hex suffix keeps the folders of repeated or parallel runs apart.
    folder_ = std::filesystem::temp_directory_path() / ("draviks-backend-" + backend::randomHex(6));
    std::filesystem::create_directories(folder_);
    dataFile_ = folder_ / "state.json";
    // The clock starts at startTime and moves only through advance(). The parse result is
    // dereferenced without a check, so startTime must stay a valid timestamp.
    nowMs_ = backend::parseIso(startTime)->time_since_epoch().count();
    startServer();
}

void BackendTest::TearDown()
{
    // The server goes first, so nothing writes into the folder while it is being removed; the
    // error_code overload keeps a failed removal from throwing.
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

backend::Options BackendTest::serverOptions(bool demo)
{
    backend::Options options;
    options.dataFile = dataFile_;
    options.demo = demo;
    options.passwordIterations = testPasswordIterations;
    options.tickInterval = std::chrono::milliseconds{0};
    // Both lambdas capture this, so these options must not outlive the fixture. The log may be
    // called from server threads, hence the mutex.
    options.clock = [this] { return now(); };
    options.log = [this](const std::string& line) {
        std::lock_guard lock(logMutex_);
        logLines_.push_back(line);
    };
    return options;
}

void BackendTest::startServer(bool demo) { startServer(serverOptions(demo)); }

void BackendTest::startServer(const backend::Options& options)
{
    // The old server is destroyed before the new one is built, so two servers never hold the state
    // file at once.
    server_.reset();
    server_ = std::make_unique<backend::Server>(options);
    port_ = server_->start();
}

std::vector<std::string> BackendTest::logLines()
{
    // Returns a copy taken under the lock, so the caller can read it while the server keeps
    // logging.
    std::lock_guard lock(logMutex_);
    return logLines_;
}

void BackendTest::restart(bool demo)
{
    // dataFile_ is kept, so the new server starts from whatever the old one left in the state
    // file.
    server_.reset();
    startServer(demo);
}

Answer BackendTest::callRaw(const std::string& method, const std::string& path, const std::string& token,
                            const std::string& body)
{
    httplib::Client client("127.0.0.1", port_);
    httplib::Headers headers;
    // An empty token sends no Authorization header, as login and register need.
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    const char* type = "application/json";
    // Any method other than POST, PUT or DELETE is sent as a GET, without the body.
    auto send = [&]() {
        if (method == "POST")
            return client.Post(path, headers, body, type);
        if (method == "PUT")
            return client.Put(path, headers, body, type);
        if (method == "DELETE")
            return client.Delete(path, headers, body, type);
        return client.Get(path, headers);
    };
    const auto result = send();
    // A failed transport records a non-fatal failure and returns the default Answer with status 0,
    // so the caller's status checks fail as well.
    if (!result) {
        ADD_FAILURE() << method << " " << path << " got no answer: " << httplib::to_string(result.error());
        return {};
    }
    Answer answer{result->status, result->body, result->get_header_value("Content-Type"), nullptr};
    // Parsing without exceptions turns a non-JSON body into null, as Answer documents.
    answer.json = nlohmann::json::parse(result->body, nullptr, false);
    if (answer.json.is_discarded())
        answer.json = nullptr;
    return answer;
}

Answer BackendTest::call(const std::string& method, const std::string& path, const std::string& token,
                         const std::optional<nlohmann::json>& body)
{
    // A missing body is sent as empty text, not as the JSON "null".
    return callRaw(method, path, token, body ? body->dump() : "");
}

nlohmann::json BackendTest::listOf(const std::string& path, const std::string& token, const char* key)
{
    const auto answer = call("GET", path, token);
    EXPECT_EQ(answer.status, 200) << path << " " << answer.body;
    // A non-object answer, or a missing key, gives an empty array, so a loop over it runs zero
    // times.
    return answer.json.is_object() ? answer.json.value(key, nlohmann::json::array()) : nlohmann::json::array();
}

nlohmann::json BackendTest::recordIn(const std::string& path, const std::string& token, const char* key,
                                     const std::string& id)
{
    for (const auto& record : listOf(path, token, key)) {
        // The first record with a matching id wins.
        if (record["id"] == id)
            return record;
    }
    return nullptr;
}

std::string BackendTest::signIn(const std::string& email, const std::string& password)
{
    const auto answer = call("POST", "/api/login", {}, nlohmann::json{{"email", email}, {"password", password}});
    EXPECT_EQ(answer.status, 200) << answer.body;
    // On failure the token is an empty string, and the later requests then go out unauthenticated.
    return answer.json.value("token", "");
}

std::string BackendTest::newOwner(const std::string& email)
{
    const auto answer = call("POST", "/api/register", {},
                             nlohmann::json{{"name", "Second Owner"}, {"email", email}, {"password", "second-pass"}});
    EXPECT_EQ(answer.status, 201) << answer.body;
    return answer.json.value("token", "");
}

nlohmann::json BackendTest::ownerDevice(const std::string& token, const std::string& id)
{
    auto device = recordIn("/api/devices", token, "devices", id);
    if (device.is_null())
        ADD_FAILURE() << "no device " << id;
    return device;
}

nlohmann::json BackendTest::gang(const std::string& token, const std::string& deviceId, size_t index)
{
    // at() throws when the device has no gang at that index.
    return ownerDevice(token, deviceId)["status"]["gangs"].at(index);
}

std::string BackendTest::stateFileText() const
{
    std::ifstream in(dataFile_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
