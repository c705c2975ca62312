#pragma once

#include "engine/core/Math.h"

#include <span>
#include <vector>

namespace engine {

/// A rectangle of cells; y counts along the world's z axis.
struct Patch {
    Int2 origin{};
    Int2 size{};

    /// The part that lies on a grid of `resolution` cells a side; it may be empty.
    Patch ClippedTo(int resolution) const {
        const Int2 first = glm::clamp(origin, 0, resolution);
        return {first, glm::max(glm::min(origin + size, resolution) - first, 0)};
    }
};

/// A square of cells, stored row by row: x runs fastest and row 0 has the lowest z.
template <class T>
class Grid {
public:
    Grid() = default;
    explicit Grid(int resolution, T value = {})
        : _resolution(resolution),
          _cells(static_cast<std::size_t>(resolution) * resolution, value) {}

    int Resolution() const { return _resolution; }
    bool Contains(int x, int z) const {
        return x >= 0 && z >= 0 && x < _resolution && z < _resolution;
    }

    T& At(int x, int z) { return _cells[Index(x, z)]; }
    const T& At(int x, int z) const { return _cells[Index(x, z)]; }
    /// The nearest cell, for coordinates that may lie outside.
    const T& Clamped(int x, int z) const {
        return At(std::clamp(x, 0, _resolution - 1), std::clamp(z, 0, _resolution - 1));
    }

    std::span<T> Cells() { return _cells; }
    std::span<const T> Cells() const { return _cells; }
    void Fill(T value) { std::fill(_cells.begin(), _cells.end(), value); }

private:
    std::size_t Index(int x, int z) const { return static_cast<std::size_t>(z) * _resolution + x; }

    int _resolution = 0;
    std::vector<T> _cells;
};

/// A world point as seen from above: (x, z).
constexpr Vec2 ToGround(Vec3 point) {
    return {point.x, point.z};
}
constexpr Vec3 FromGround(Vec2 point, float height = 0.0f) {
    return {point.x, height, point.y};
}

/// The middle of a cell, when `resolution` cells span `size` metres around the origin.
inline Vec2 CellCenter(Int2 cell, int resolution, float size) {
    return (Vec2(cell) + 0.5f) * (size / resolution) - size * 0.5f;
}
/// The cell of such a grid that holds `point`; it may lie outside the grid.
inline Int2 CellAt(Vec2 point, int resolution, float size) {
    const Vec2 cells = (point / size + 0.5f) * static_cast<float>(resolution);
    return {FloorToInt(cells.x), FloorToInt(cells.y)};
}

} // namespace engine
