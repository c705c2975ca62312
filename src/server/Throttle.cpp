#include "server/Throttle.h"

#include <algorithm>
#include <cmath>

namespace server {

int Throttle::Take(std::string_view key, Clock::time_point now) {
    const std::scoped_lock lock(_mutex);
    Bucket& bucket = Fill(key, now);
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0;
    }
    const double seconds = (1.0 - bucket.tokens) * std::chrono::duration<double>(_interval).count();
    // Less a hair, so that a sum that ought to be whole is not rounded up past it.
    return std::max(1, static_cast<int>(std::ceil(seconds - 1e-6)));
}

void Throttle::Give(std::string_view key, Clock::time_point now) {
    const std::scoped_lock lock(_mutex);
    Bucket& bucket = Fill(key, now);
    bucket.tokens = std::min<double>(bucket.tokens + 1.0, _capacity);
}

Throttle::Bucket& Throttle::Fill(std::string_view key, Clock::time_point now) {
    if (_buckets.size() >= _forgetAtSize) Forget(now);
    const auto [found, isNew] =
        _buckets.try_emplace(std::string(key), Bucket{1.0 * _capacity, now});
    Bucket& bucket = found->second;
    const double earned = std::chrono::duration<double>(now - bucket.filled) /
                          std::chrono::duration<double>(_interval);
    bucket.tokens = std::min<double>(bucket.tokens + std::max(earned, 0.0), _capacity);
    bucket.filled = std::max(bucket.filled, now);
    return bucket;
}

void Throttle::Forget(Clock::time_point now) {
    std::erase_if(_buckets, [&](const auto& entry) {
        const Bucket& bucket = entry.second;
        return bucket.tokens + (now - bucket.filled) / _interval >= _capacity;
    });
    // Twice the keys still busy: the sweep costs as much as the events since the last one.
    _forgetAtSize = std::max<std::size_t>(1024, 2 * _buckets.size());
}

} // namespace server
