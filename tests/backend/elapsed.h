#pragma once

#include <chrono>
#include <functional>

// Wall time of one piece of work, for the tests that compare answer times.
inline double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
