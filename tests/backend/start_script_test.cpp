// The run script's start of the backend: it goes on only once its own backend answers.

#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend/crypto.h"

namespace {

// Result of one run of the start script.
struct Outcome {
    // Stays -1 when the script did not exit normally, for example when a signal killed it.
    int exitCode = -1;
    std::string output; // standard output and error
};

// A saved state without accounts: the backend then makes no demo data, whose password
// hashes would take seconds.
constexpr const char* stateWithoutAccounts = R"({"format": 1})";

// Runs the script through the shell with the backend binary, port, state file and log path, each
// path in single quotes. 2>&1 merges standard error into the pipe. pclose waits for the script, so
// the call blocks until the script itself ends.
Outcome runScript(int port, const std::filesystem::path& data, const std::filesystem::path& log)
{
    const std::string command = std::string("'") + START_BACKEND_SCRIPT + "' '" + BACKEND_BINARY + "' " +
                                std::to_string(port) + " '" + data.string() + "' '" + log.string() + "' 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        outcome.output.append(buffer, n);
    const int status = ::pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// A listening socket on a free loopback port, standing for another program on it.
class TakenPort {
public:
    // A zeroed address has port 0, so bind lets the kernel pick a free loopback port. getsockname
    // then reads back which port it chose.
    TakenPort()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(fd_, 4);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~TakenPort() { ::close(fd_); }
    // Frees the port for the test to use.
    int release()
    {
        ::close(fd_);
        // Setting fd_ to -1 keeps the destructor from closing the same descriptor number again
        // after it may have been reused.
        fd_ = -1;
        return port_;
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace

class StartScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A random suffix keeps runs that happen at the same time from sharing a folder.
        folder_ = std::filesystem::temp_directory_path() / ("draviks-start-" + backend::randomHex(6));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing in TearDown.
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path folder_;
};

TEST_F(StartScriptTest, StopsWithTheBackendsErrorWhenItCannotStart)
{
    struct Case {
        const char* name;
        bool portTaken;
        const char* stateFile; // written before the start
        std::string error;
    };
    // This listener lives across both cases, so the first case's port stays held while the script
    // runs.
    TakenPort taken;
    const std::vector<Case> cases = {
        {"another program holds the port", true, stateWithoutAccounts,
         "cannot listen on 127.0.0.1:" + std::to_string(taken.port())},
        {"the state file is damaged", false, "{\"format\": 1, \"users\": [", "cannot read the state file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = folder_ / (std::string(c.name) + ".json");
        std::ofstream(data) << c.stateFile;
        TakenPort free;
        // The damaged-state case gets a port nobody holds, so the only error left to report is the
        // bad state file.
        const int port = c.portTaken ? taken.port() : free.release();
        const auto outcome = runScript(port, data, folder_ / "backend.log");
        EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
        EXPECT_NE(outcome.output.find("the stand-in backend did not start"), std::string::npos) << outcome.output;
        EXPECT_NE(outcome.output.find(c.error), std::string::npos) << outcome.output;
    }
}

TEST_F(StartScriptTest, PrintsTheIdOfItsOwnBackendOnceItAnswers)
{
    TakenPort free;
    const int port = free.release();
    std::ofstream(folder_ / "state.json") << stateWithoutAccounts;
    const auto outcome = runScript(port, folder_ / "state.json", folder_ / "backend.log");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    // stoi reads the leading number of the script's output as the id of the backend's process.
    const pid_t pid = std::stoi(outcome.output);
    // The backend keeps running after the script exits, so the test checks that it answers and
    // then stops it by that id.
    httplib::Client client("127.0.0.1", port);
    const auto answer = client.Get("/api/legal/terms");
    EXPECT_TRUE(answer && answer->status == 200);
    ::kill(pid, SIGTERM);
}
