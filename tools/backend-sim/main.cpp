// draviks-backend: the stand-in backend for trying the app on one machine.
//   draviks-backend [--port N] [--data FILE] [--demo]

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backend/server.h"

namespace {

// Prints the same text for --help, on stdout, and for a refused command line, on stderr.
void usage(FILE* out)
{
    std::fputs("usage: draviks-backend [--port N] [--data FILE] [--demo]\n"
               "  --port N     port on 127.0.0.1 (0, the default, picks a free one)\n"
               "  --data FILE  keep the state in this JSON file\n"
               "  --demo       seed the demo data when there is no saved state\n",
               out);
}

// Exits with status 2 for a bad command line, which keeps it apart from the 1 that main returns
// when the server fails to start.
[[noreturn]] void refuse(const std::string& message)
{
    std::fprintf(stderr, "draviks-backend: %s\n", message.c_str());
    usage(stderr);
    std::exit(2);
}

int portFrom(const char* text)
{
    char* end = nullptr;
    // Base-10 parse. Empty text, trailing characters (for example "80x" stops at 'x') and values
    // outside 0..65535 are refused. "0" is accepted and means the server picks a free port.
    const long port = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || port < 0 || port > 65535)
        refuse(std::string("not a port: ") + text);
    return int(port);
}

backend::Options optionsFrom(int argc, char** argv)
{
    backend::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A value-taking option in last position fails this test and falls through to the refusal
        // as incomplete.
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            options.port = portFrom(argv[++i]);
        } else if (arg == "--data" && hasValue) {
            options.dataFile = argv[++i];
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--help" || arg == "-h") {
            usage(stdout);
            std::exit(0);
        } else {
            refuse("unknown or incomplete option: " + arg);
        }
    }
    // Log lines go to stderr, so stdout carries only the "listening on" line.
    options.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const backend::Options options = optionsFrom(argc, argv);

    // The server's threads inherit this mask, so the signals reach sigwait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the server is built and started, so no thread takes these signals with their
    // default action.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    backend::Server server(options);
    try {
        const int port = server.start();
        std::printf("listening on 127.0.0.1:%d\n", port);
        // Flushed at once, so a parent reading a pipe learns the port without waiting for exit.
        std::fflush(stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "draviks-backend: %s\n", e.what());
        return 1;
    }
    int received = 0;
    // Blocks until SIGINT or SIGTERM arrives, then stops the server and exits with 0.
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
