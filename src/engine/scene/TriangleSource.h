#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

/// A component that gives its object a shape, for others that need only the geometry.
class TriangleSource {
public:
    /// In the object's own space, three to a triangle, clockwise as seen from its front.
    virtual std::vector<Vec3> TriangleCorners() const = 0;

protected:
    virtual ~TriangleSource() = default;
};

} // namespace engine
