#pragma once

#include "engine/core/Geometry.h"

#include <array>

namespace engine {

class Texture;

/// What a camera takes in.
struct Lens {
    /// The picture's edges on a plane one metre ahead. A headset's are not symmetric.
    Rect window{Vec2(-1.0f), Vec2(1.0f)};
    float nearClip = 0.2f;
    float farClip = 3000.0f;

    /// From the camera's space to OpenGL's clip space, which is left-handed too.
    Mat4 Projection() const;
};

/// Takes a box in a camera's space to OpenGL's clip space.
Mat4 OrthographicProjection(const Bounds& box);
/// From world space to that of a camera.
Mat4 ViewMatrix(Vec3 position, Quat rotation);

/// The six planes around what a projection shows.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);

    bool Touches(Vec3 center, float radius) const {
        for (const Vec4& plane : _planes) {
            if (Dot(Vec3(plane), center) + plane.w < -radius) return false;
        }
        return true;
    }

private:
    std::array<Vec4, 6> _planes;
};

/// One look at the scene, as the drawing passes need it.
struct View {
    Vec3 position{};
    Quat rotation = NoRotation;
    Mat4 viewProjection{1.0f};
    Frustum frustum{viewProjection};
    /// How many pixels a metre covers at a distance of one metre.
    float focalLength = 1.0f;
    unsigned layerMask = ~0u;
    /// The texture that it is drawn into, if any; what shows that texture cannot be in it.
    const Texture* picture = nullptr;

    Vec3 Forward() const { return rotation * Axis::Forward; }
    bool Shows(int layer) const { return (layerMask >> layer & 1u) != 0; }
};

} // namespace engine
