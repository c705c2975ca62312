#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine::gl {

/// Appends the triangles of a lattice of `points`, stored row after row from vertex `first` on.
inline void AddLattice(std::vector<std::uint32_t>& indices, Int2 points, std::size_t first = 0) {
    const auto stride = static_cast<std::uint32_t>(points.x);
    for (int row = 0; row + 1 < points.y; ++row) {
        for (int column = 0; column + 1 < points.x; ++column) {
            const auto i = static_cast<std::uint32_t>(first + row * stride + column);
            indices.insert(indices.end(),
                           {i, i + stride, i + stride + 1, i, i + stride + 1, i + 1});
        }
    }
}

/// The level direction `turns` of a full circle to the right of +z.
inline Vec3 Compass(float turns) {
    return {std::sin(turns * 2.0f * Pi), 0.0f, std::cos(turns * 2.0f * Pi)};
}

} // namespace engine::gl
