#pragma once

#include <algorithm>
#include <span>

namespace engine::gl {

/// Calls `visit` with each stretch of neighbours that have the same `key`.
template <class T, class Key, class Visit>
void ForEachRun(std::span<T> items, Key key, Visit visit) {
    while (!items.empty()) {
        const auto first = key(items.front());
        const auto end = std::ranges::find_if(items, [&](T& item) { return key(item) != first; });
        const auto length = static_cast<std::size_t>(end - items.begin());
        visit(items.first(length));
        items = items.subspan(length);
    }
}

} // namespace engine::gl
