/*
 * Writes a TimeoutFailure's text, with the limit split into hours, minutes, seconds and
 * microseconds.
 */
#include "failure/failure.h"

#include <cstdio>

namespace core {

std::string TimeoutFailure::describe(std::chrono::milliseconds limit, const std::optional<std::string>& message)
{
    using namespace std::chrono;
    // For example, 90500 ms is 90,500,000 µs, giving 0 hours, 1 minute, 30 seconds and 500000,
    // written as "0:01:30.500000". Hours are not wrapped, so 25 hours prints as 25.
    const auto micros = duration_cast<microseconds>(limit).count();
    const long long hours = micros / 3'600'000'000LL;
    const long long minutes = micros / 60'000'000LL % 60;
    const long long seconds = micros / 1'000'000LL % 60;
    const long long fraction = micros % 1'000'000LL;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld.%06lld", hours, minutes, seconds, fraction);
    std::string text = std::string("TimeoutException after ") + buffer;
    if (message)
        text += ": " + *message;
    return text;
}

} // namespace core
