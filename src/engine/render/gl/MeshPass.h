#pragma once

#include "engine/render/assets/Mesh.h"
#include "engine/render/gl/Device.h"

namespace engine::gl {

/// One part of a mesh at one place.
struct MeshDraw {
    const Mesh* mesh;
    const MeshPart* part;
    const Material* material;
    Mat4 model;
    /// From the camera.
    float distance;
};

/// Appends a draw for each part of `mesh`, in its own material unless one is given.
void AddDraws(std::vector<MeshDraw>& draws, const Mesh& mesh, const Material* material,
              const Mat4& model, float distance);

/// Draws meshes in few calls. Colour and texture offset travel with each copy, so only the texture
/// and the blending keep materials apart. Within such a group, a mesh that adds up to many vertices
/// is instanced, and all the odds and ends are merged into one stream. Each function reorders
/// `draws`.
class MeshPass {
public:
    explicit MeshPass(Device& device);

    void DrawSolid(std::span<MeshDraw> draws);
    void DrawDepth(std::span<MeshDraw> draws);
    /// From far to near.
    void DrawInOrder(std::span<MeshDraw> draws);
    void DropUnused() { _meshes.DropUnused(); }

private:
    struct Instance {
        std::array<Vec3, 4> model{Axis::Right, Axis::Up, Axis::Forward, Vec3()};
        Vec4 tint{1.0f};
        Vec4 uvScaleAndOffset{1.0f, 1.0f, 0.0f, 0.0f};
    };

    void DrawGroups(std::span<MeshDraw> draws, bool isDepthOnly);
    void Apply(const Material& material, bool isDepthOnly);
    void DrawInstanced(std::span<const MeshDraw> copies);
    void Merge(const MeshDraw& draw);
    void DrawMerged();

    Device& _device;
    CopyCache<Mesh, std::vector<Geometry>> _meshes;
    Geometry _stream;
    MeshPart _merged;
    std::vector<Instance> _instances;
};

} // namespace engine::gl
