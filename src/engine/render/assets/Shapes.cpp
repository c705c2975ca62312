/*
 * Builds the plain shapes, one unit across and centred on the origin. `Sheet` lays out a grid of
 * vertices with its triangles, and a callback bends that grid into a quad, an annulus or a sphere;
 * the cube is six quads. `Find` builds a shape afresh from its exact name.
 */
#include "engine/render/assets/Shapes.h"

namespace engine::Shapes {
namespace {

/// A sheet of `cells` quads; `place` gives the vertex for coordinates that run from 0 to 1.
template <class Place>
MeshPart Sheet(Int2 cells, Place place) {
    MeshPart part;
    const auto stride = static_cast<std::uint32_t>(cells.x + 1);
    for (int y = 0; y <= cells.y; ++y) {
        for (int x = 0; x <= cells.x; ++x) {
            const auto i = static_cast<std::uint32_t>(part.vertices.size());
            part.vertices.push_back(place(Vec2(x, y) / Vec2(cells)));
            // The last row and column only close the cells before them. A single cell has stride 2
            // and gives 0 2 3 and 0 3 1, clockwise with x to the right and y up.
            if (x == cells.x || y == cells.y) continue;
            part.indices.insert(part.indices.end(),
                                {i, i + stride, i + stride + 1, i, i + stride + 1, i + 1});
        }
    }
    return part;
}

Vertex FlatVertex(Vec2 point) {
    return {.position = Vec3(point, 0.0f), .normal = -Axis::Forward, .uv = point + 0.5f};
}

MeshPart Annulus(float innerRadius) {
    return Sheet({48, 1}, [&](Vec2 at) {
        // Runs clockwise from the top, which keeps the triangles facing the same way as the
        // quad's.
        const float angle = at.x * 2.0f * Pi;
        return FlatVertex(Vec2(std::sin(angle), std::cos(angle)) * Lerp(innerRadius, 0.5f, at.y));
    });
}

} // namespace

MeshPart Quad() {
    return Sheet({1, 1}, [](Vec2 at) { return FlatVertex(at - 0.5f); });
}

MeshPart Disc() {
    return Annulus(0.0f);
}

MeshPart Ring() {
    return Annulus(0.375f);
}

MeshPart Cube() {
    MeshPart cube;
    for (const Vec3& axis : {Axis::Right, Axis::Up, Axis::Forward}) {
        for (const Vec3& outward : {axis, -axis}) {
            // A quad faces against its forward axis, so that axis is pointed inward.
            cube.Append(Quad(), Compose(outward * 0.5f, LookRotation(-outward), Vec3(1.0f)));
        }
    }
    return cube;
}

MeshPart Sphere() {
    return Sheet({16, 8}, [](Vec2 at) {
        // Columns 0 and 16 meet in one place but keep uvs of 0 and 1, so a texture runs once round
        // without folding back.
        const Vec3 outward = FromEuler(90.0f - at.y * 180.0f, at.x * -360.0f, 0.0f) * Axis::Forward;
        return Vertex{.position = outward * 0.5f, .normal = outward, .uv = at};
    });
}

std::optional<MeshPart> Find(std::string_view name) {
    if (name == "Quad") return Quad();
    if (name == "Disc") return Disc();
    if (name == "Ring") return Ring();
    if (name == "Cube") return Cube();
    if (name == "Sphere") return Sphere();
    return std::nullopt;
}

} // namespace engine::Shapes
