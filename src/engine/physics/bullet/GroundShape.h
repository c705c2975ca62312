#pragma once

#include "engine/physics/bullet/Conversions.h"
#include "engine/terrain/HeightField.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace engine {

namespace detail {
/// A base class, so that the heights exist before Bullet's shape takes their address.
struct OwnHeights {
    HeightField heights;
};
} // namespace detail

/// A copy of a height field as a collision shape, with the same triangles.
class GroundShape : private detail::OwnHeights, public btHeightfieldTerrainShape {
public:
    // Bullet centres the shape between the lowest and highest height that it is told of. Limits
    // that lie evenly around zero keep the shape's origin at the world's.
    explicit GroundShape(const HeightField& field)
        : OwnHeights{field},
          btHeightfieldTerrainShape(field.Resolution(), field.Resolution(),
                                    heights.Samples().Cells().data(), -HeightField::MaxHeight,
                                    HeightField::MaxHeight, UpAxis, SplitsAlongMainDiagonal) {
        setLocalScaling({field.Spacing(), 1.0f, field.Spacing()});
        buildAccelerator(AcceleratorChunk);
    }

    const HeightField& Heights() const { return heights; }

private:
    static constexpr int UpAxis = 1;
    static constexpr bool SplitsAlongMainDiagonal = true;
    /// Cells a side of the blocks whose height ranges let a ray skip the ground below it. Sight
    /// lines run a few metres above the ground, which only small blocks keep clear of.
    static constexpr int AcceleratorChunk = 2;
};

} // namespace engine
