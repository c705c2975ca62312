#include "engine/render/View.h"

#include <glm/matrix.hpp>

namespace engine {

Mat4 Lens::Projection() const {
    const Vec2 scale = 2.0f / window.Size();
    const float depth = farClip - nearClip;
    return {Vec4(scale.x, 0, 0, 0), Vec4(0, scale.y, 0, 0),
            Vec4(-window.Center() * scale, (farClip + nearClip) / depth, 1),
            Vec4(0, 0, -2.0f * farClip * nearClip / depth, 0)};
}

Mat4 OrthographicProjection(const Bounds& box) {
    const Vec3 scale = 1.0f / box.Extents();
    return Compose(-box.Center() * scale, NoRotation, scale);
}

Mat4 ViewMatrix(Vec3 position, Quat rotation) {
    const Quat back = Inverse(rotation);
    return Compose(back * -position, back, Vec3(1.0f));
}

Frustum::Frustum(const Mat4& viewProjection) {
    // Inside means -w <= x, y, z <= w in clip space; each inequality is a plane in the world.
    const Mat4 rows = glm::transpose(viewProjection);
    for (int i = 0; i < 6; ++i) {
        const Vec4 plane = i % 2 == 0 ? rows[3] + rows[i / 2] : rows[3] - rows[i / 2];
        _planes[i] = plane / Length(Vec3(plane));
    }
}

} // namespace engine
