#pragma once

#include <memory>
#include <vector>

namespace Zelkova {

/// Keeps plain objects for reuse, as they were left.
template <class T>
class Pool {
public:
    /// The one returned last, or a new one.
    std::unique_ptr<T> Get() {
        if (_instances.empty()) return std::make_unique<T>();
        std::unique_ptr<T> instance = std::move(_instances.back());
        _instances.pop_back();
        return instance;
    }

    void Return(std::unique_ptr<T> instance) { _instances.push_back(std::move(instance)); }

private:
    std::vector<std::unique_ptr<T>> _instances;
};

} // namespace Zelkova
