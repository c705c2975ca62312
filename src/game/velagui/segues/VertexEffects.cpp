/*
 * Bends UI meshes vertex by vertex. Each position goes from the graphic's space into that of the
 * effect parent, through the subclass's `Bend`, and back, so that separate graphics share one axis
 * or crease. Folding first adds vertices along the crease, since a plain quad has none there to
 * bend at.
 */
#include "game/velagui/segues/VertexEffects.h"

namespace Zelkova {

using engine::TriangleStream;
using engine::UiVertex;
using engine::Vec3;

namespace {

constexpr std::size_t QuadVertexCount = 6;

// Turns the quad's two triangles into four that meet at `y`. A quad from 0 to 100 cut at 25 gives
// a `t` of 0.25. A cut on or beyond an edge leaves the quad whole.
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
    // A view model without height has no top to lean.
    if (rootHeight == 0.0f) return point;
    // The shift grows from zero at the bottom: halfway up, with `rootHeightFourth` at 50 and an
    // inclination of 0.5, it is 12.5.
    const float shift = rootHeightFourth * ((point.y - rootBottom) / rootHeight) * inclination;
    return point + engine::Axis::Right * (isFrom ? shift : -shift);
}

void FoldVertexEffect::ModifyMesh(TriangleStream& mesh) {
    const float crease = TransformToLocalSpace({0.0f, halfY, 0.0f}).y;
    // Only a plain image gets a crease; the vertices of any other mesh fold on their own.
    if (mesh.size() == QuadVertexCount) SplitQuad(mesh, crease);
    VelaVertexEffect::ModifyMesh(mesh);
}

Vec3 FoldVertexEffect::Bend(Vec3 point) const {
    // Points on the crease stay put, so the folded half remains joined to the flat one.
    if (isFrom ? point.y <= halfY : point.y >= halfY) return point;
    const Vec3 crease(0.0f, halfY, 0.0f);
    return crease + engine::AngleAxis(-rot, engine::Axis::Right) * (point - crease);
}

} // namespace Zelkova
