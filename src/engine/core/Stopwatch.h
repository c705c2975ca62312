#pragma once

#include <chrono>

namespace engine {

/// Measures wall-clock time from its making.
class Stopwatch {
public:
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - _start).count(); }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point _start = Clock::now();
};

} // namespace engine
