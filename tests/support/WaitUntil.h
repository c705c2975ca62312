#pragma once

#include <chrono>
#include <thread>

namespace support {

/// Asks `condition` until it holds; false when it has not after a wait that only a fault explains.
template <class Condition>
[[nodiscard]] bool WaitUntil(Condition condition,
                             std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace support
