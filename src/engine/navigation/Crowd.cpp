#include "engine/navigation/Crowd.h"

#include "engine/navigation/NavigationAgent.h"

namespace engine {
namespace {

/// Metres a side: a walker reaches the squares around its own, a fast vehicle one or two more.
constexpr float SquareSize = 16.0f;
/// Squares a side beyond which a search takes everyone.
constexpr float WidestSearch = 32.0f;
/// Keeps the squares' numbers well within 32 bits.
constexpr float GridLimit = 1e6f;

std::int64_t SquareOf(float coordinate) {
    return static_cast<std::int64_t>(std::floor(coordinate / SquareSize));
}

/// Ordered by column, then by square within it.
std::int64_t KeyOf(std::int64_t column, std::int64_t row) {
    return column * (std::int64_t{1} << 32) + row;
}

/// None for a place that is nowhere on the grid.
std::optional<std::int64_t> KeyOf(Vec2 place) {
    if (!(std::abs(place.x) < GridLimit && std::abs(place.y) < GridLimit)) return std::nullopt;
    return KeyOf(SquareOf(place.x), SquareOf(place.y));
}

} // namespace

void Crowd::Gather(std::span<NavigationAgent* const> agents) {
    _agents = agents;
    _entries.clear();
    _strays.clear();
    _keys.clear();
    _largestRadius = 0.0f;
    for (std::uint32_t index = 0; index < agents.size(); ++index) {
        const NavigationAgent& agent = *agents[index];
        _largestRadius = std::max(_largestRadius, agent._radius);
        const std::optional<std::int64_t> key = KeyOf(agent._position);
        _keys.push_back(key);
        if (key) {
            _entries.push_back({*key, index});
        } else {
            _strays.push_back(index);
        }
    }
    std::ranges::sort(_entries, {}, &Entry::key);
}

void Crowd::Follow(std::size_t index) {
    const std::optional<std::int64_t> key = KeyOf(_agents[index]->_position);
    if (key == _keys[index]) return;
    // Its entry stays where it was gathered, which only adds it to some searches in vain.
    if (_keys[index]) _strays.push_back(static_cast<std::uint32_t>(index));
    _keys[index] = key;
}

std::span<NavigationAgent* const> Crowd::Near(Vec2 center, float reach) {
    const bool isNarrow = reach >= 0.0f && reach < WidestSearch * SquareSize;
    if (!isNarrow || !KeyOf(center)) return _agents;

    _found = _strays;
    const std::int64_t lowestRow = SquareOf(center.y - reach);
    const std::int64_t highestRow = SquareOf(center.y + reach);
    for (std::int64_t column = SquareOf(center.x - reach); column <= SquareOf(center.x + reach);
         ++column) {
        const auto first =
            std::ranges::lower_bound(_entries, KeyOf(column, lowestRow), {}, &Entry::key);
        for (auto entry = first; entry != _entries.end() && entry->key <= KeyOf(column, highestRow);
             ++entry) {
            _found.push_back(entry->index);
        }
    }
    std::ranges::sort(_found);
    _near.clear();
    for (std::size_t i = 0; i < _found.size(); ++i) {
        if (i == 0 || _found[i] != _found[i - 1]) _near.push_back(_agents[_found[i]]);
    }
    return _near;
}

} // namespace engine
