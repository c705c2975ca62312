/*
 * Builds triangle meshes and keeps their bounds in step with their vertices. Construction from
 * parts checks the indices and then measures; `SetPositions` later moves the first part's
 * vertices, measures again and raises the revision, by which a holder can tell that the shape
 * changed. `MeshPart::Append` works on bare parts before they become a mesh.
 */
#include "engine/render/assets/Mesh.h"

#include "engine/core/Error.h"

#include <glm/mat3x3.hpp>

namespace engine {
namespace {

// The positions decide how many vertices there are; where normals or uvs run short, the rest point
// up or get (0, 0).
MeshPart MakePart(std::span<const Vec3> positions, std::span<const Vec2> uvs,
                  std::span<const Vec3> normals, std::span<const int> indices) {
    MeshPart part{.indices = {indices.begin(), indices.end()}};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        part.vertices.push_back({.position = positions[i],
                                 .normal = i < normals.size() ? normals[i] : Axis::Up,
                                 .uv = i < uvs.size() ? uvs[i] : Vec2()});
    }
    return part;
}

} // namespace

void MeshPart::Append(const MeshPart& other, const Mat4& matrix) {
    const glm::mat3 axes(matrix);
    // A negative determinant means that the matrix mirrors, as a scale of (-1, 1, 1) does.
    const bool isMirrored = Dot(Cross(axes[0], axes[1]), axes[2]) < 0.0f;
    // The cofactors keep normals upright under uneven scales.
    glm::mat3 turn(Cross(axes[1], axes[2]), Cross(axes[2], axes[0]), Cross(axes[0], axes[1]));
    // Under a mirroring matrix the cofactors point the normals inward, so they are negated.
    if (isMirrored) turn = -turn;

    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (Vertex& vertex : std::span(vertices).subspan(first)) {
        vertex.position = axes * vertex.position + Vec3(matrix[3]);
        vertex.normal = turn * vertex.normal;
    }

    const std::size_t firstIndex = indices.size();
    indices.insert(indices.end(), other.indices.begin(), other.indices.end());
    const std::span added = std::span(indices).subspan(firstIndex);
    for (std::uint32_t& index : added) {
        // With 4 vertices already there, index 0 of `other` becomes 4.
        index += first;
    }
    // Mirroring turns clockwise triangles anticlockwise. Reversing the whole list, 0 1 2 3 4 5 to
    // 5 4 3 2 1 0, turns each one back and keeps the triples together.
    if (isMirrored) std::ranges::reverse(added);
}

Mesh::Mesh(std::vector<MeshPart> parts) : _parts(std::move(parts)) {
    for (const MeshPart& part : _parts) {
        const auto isOutside = [&](std::uint32_t index) { return index >= part.vertices.size(); };
        if (part.indices.size() % 3 != 0 || std::ranges::any_of(part.indices, isOutside)) {
            throw Error("the indices of a mesh do not form triangles of its vertices");
        }
    }
    Measure();
}

Mesh::Mesh(std::span<const Vec3> positions, std::span<const Vec2> uvs,
           std::span<const Vec3> normals, std::span<const int> indices)
    : Mesh({MakePart(positions, uvs, normals, indices)}) {}

int Mesh::TriangleCount() const {
    std::size_t indices = 0;
    for (const MeshPart& part : _parts) {
        indices += part.indices.size();
    }
    return static_cast<int>(indices / 3);
}

// Normals, uvs and indices stay as they were, and a wrong count throws before anything is changed.
void Mesh::SetPositions(std::span<const Vec3> positions) {
    if (_parts.empty() || positions.size() != _parts[0].vertices.size()) {
        throw Error("a mesh needs one position for each of its vertices");
    }
    for (std::size_t i = 0; i < positions.size(); ++i) {
        _parts[0].vertices[i].position = positions[i];
    }
    Measure();
    ++_revision;
}

void Mesh::Measure() {
    _bounds = {};
    for (const MeshPart& part : _parts) {
        for (const Vertex& vertex : part.vertices) {
            _bounds.Encapsulate(vertex.position);
        }
    }
}

} // namespace engine
