#include "game/velagui/segues/VertexEffects.h"

#include "engine/ui/text/Label.h"

namespace Zelkova {

using engine::TriangleStream;
using engine::UiVertex;
using engine::Vec3;

namespace {

constexpr std::size_t QuadVertexCount = 6;
/// At inclination 1 the top moves by a quarter of the height.
constexpr float ShearPerHeight = 0.25f;

void SplitQuad(TriangleStream& quad, float y) {
    const UiVertex bottomLeft = quad[0];
    const UiVertex topLeft = quad[1];
    const UiVertex topRight = quad[2];
    const UiVertex bottomRight = quad[4];
    if (y <= bottomLeft.position.y || y >= topRight.position.y) return;

    const float t = engine::InverseLerp(bottomLeft.position.y, topLeft.position.y, y);
    const UiVertex left = BlendVertices(bottomLeft, topLeft, t);
    const UiVertex right = BlendVertices(bottomRight, topRight, t);
    quad = {bottomLeft, left,    right,    right,    bottomRight, bottomLeft,
            left,       topLeft, topRight, topRight, right,       left};
}

/// Gives a panel, which is made of many triangles, the crease that a single quad gets.
void SplitTriangles(TriangleStream& mesh, float y) {
    TriangleStream upper = mesh;
    KeepHalfPlane(upper, {0.0f, y}, {0.0f, 1.0f});
    KeepHalfPlane(mesh, {0.0f, y}, {0.0f, -1.0f});
    mesh.insert(mesh.end(), upper.begin(), upper.end());
}

} // namespace

void VelaVertexEffect::ModifyMesh(TriangleStream& mesh) {
    for (UiVertex& vertex : mesh) {
        vertex.position = TransformToLocalSpace(Bend(TransformToEffectSpace(vertex.position)));
    }
}

Vec3 VelaVertexEffect::TransformToEffectSpace(Vec3 point) const {
    return effectParent ? effectParent->Object().PointToLocal(Object().PointToWorld(point)) : point;
}

Vec3 VelaVertexEffect::TransformToLocalSpace(Vec3 point) const {
    return effectParent ? Object().PointToLocal(effectParent->Object().PointToWorld(point)) : point;
}

Vec3 RotateVertexEffect::Bend(Vec3 point) const {
    return rotateOrigin + engine::AngleAxis(rot, axis) * (point - rotateOrigin);
}

Vec3 ScreechVertexEffect::Bend(Vec3 point) const {
    const float shift = ShearPerHeight * (point.y - rootBottom) * inclination;
    return point + engine::Axis::Right * (isFrom ? shift : -shift);
}

void FoldVertexEffect::ModifyMesh(TriangleStream& mesh) {
    const float crease = TransformToLocalSpace({0.0f, halfY, 0.0f}).y;
    if (mesh.size() == QuadVertexCount) {
        SplitQuad(mesh, crease);
    } else if (!Find<engine::Label>()) {
        SplitTriangles(mesh, crease);
    }
    VelaVertexEffect::ModifyMesh(mesh);
}

Vec3 FoldVertexEffect::Bend(Vec3 point) const {
    if (isFrom ? point.y <= halfY : point.y >= halfY) return point;
    const Vec3 crease(0.0f, halfY, 0.0f);
    return crease + engine::AngleAxis(-rot, engine::Axis::Right) * (point - crease);
}

} // namespace Zelkova
