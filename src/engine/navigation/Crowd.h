#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class NavigationAgent;

/// The agents by the squares of a grid on the ground, so that one finds those near it without
/// weighing all. Those found keep the order of the list, so that what is summed over them comes
/// out the same as over the whole list.
class Crowd {
public:
    /// Places the agents where they stand.
    void Gather(std::span<NavigationAgent* const> agents);
    /// After the agent at `index` in the list has moved.
    void Follow(std::size_t index);
    /// Those within `reach` of `center`, perhaps some more, in the order of the list.
    std::span<NavigationAgent* const> Near(Vec2 center, float reach);
    /// The most room that any of them takes.
    float LargestRadius() const { return _largestRadius; }

private:
    struct Entry {
        std::int64_t key;
        std::uint32_t index;
    };

    std::span<NavigationAgent* const> _agents;
    /// In order of their squares, column by column, as they stood when gathered.
    std::vector<Entry> _entries;
    /// Those that stand nowhere on the grid, and so anywhere, and those that have left the
    /// square they were gathered in.
    std::vector<std::uint32_t> _strays;
    std::vector<std::optional<std::int64_t>> _keys;
    float _largestRadius = 0.0f;
    std::vector<std::uint32_t> _found;
    std::vector<NavigationAgent*> _near;
};

} // namespace engine
