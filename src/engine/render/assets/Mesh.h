#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/assets/Material.h"

namespace engine {

struct Vertex {
    Vec3 position{};
    Vec3 normal = Axis::Up;
    Vec2 uv{};
    Pixel color;
};

/// Triangles of one look. Seen from the front, each runs clockwise.
struct MeshPart {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    /// Shown unless the renderer has a material of its own.
    Material material;

    /// Adds the triangles of `other`, moved by `matrix`.
    void Append(const MeshPart& other, const Mat4& matrix);
};

/// A shape to draw, loaded from a model or made at run time. It needs no graphics device. Always
/// held by a shared pointer.
class Mesh : public Asset, public std::enable_shared_from_this<Mesh> {
public:
    /// "models/Barn.glb" is a whole model and "models/Barn.glb#Roof" one of its nodes; "Quad",
    /// "Disc", "Ring", "Cube" and "Sphere" are the plain `Shapes`.
    static std::shared_ptr<Mesh> Load(const std::string& path);

    Mesh() = default;
    /// Throws an `Error` when an index lies outside its part.
    explicit Mesh(std::vector<MeshPart> parts);
    /// One part. `uvs` and `normals` are empty or as long as `positions`.
    Mesh(std::span<const Vec3> positions, std::span<const Vec2> uvs, std::span<const Vec3> normals,
         std::span<const int> indices);

    const std::vector<MeshPart>& Parts() const { return _parts; }
    const Bounds& GetBounds() const { return _bounds; }
    int TriangleCount() const;

    /// Moves the vertices of the first part; there must be one position for each.
    void SetPositions(std::span<const Vec3> positions);
    /// Grows with every change.
    int Revision() const { return _revision; }

private:
    void Measure();

    std::vector<MeshPart> _parts;
    Bounds _bounds;
    int _revision = 0;
};

} // namespace engine
