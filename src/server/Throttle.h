#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

/// Allows each key, an address or a name, a burst of `capacity` events and then one every
/// `interval`. A key that has earned back its whole burst is forgotten, so memory follows the keys
/// that are busy now. Safe to use from several threads.
class Throttle {
public:
    using Clock = std::chrono::steady_clock;

    Throttle(int capacity, Clock::duration interval) : _capacity(capacity), _interval(interval) {}

    /// Takes one event from the key's allowance. When there is none left, returns how many whole
    /// seconds, at least 1, pass until there is, and takes nothing.
    int Take(std::string_view key, Clock::time_point now = Clock::now());
    /// Gives back an event taken before, as for a login that turned out to be genuine.
    void Give(std::string_view key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point filled;
    };

    Bucket& Fill(std::string_view key, Clock::time_point now);
    void Forget(Clock::time_point now);

    const int _capacity;
    const Clock::duration _interval;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
    std::size_t _forgetAtSize = 1024;
};

} // namespace server
