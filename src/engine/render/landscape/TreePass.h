#pragma once

#include "engine/render/gl/MeshPass.h"
#include "engine/terrain/TerrainData.h"

namespace engine::gl {

struct TreeLimits {
    /// Metres within which a tree is drawn at all, and within which it may be a mesh.
    float distance = 0.0f;
    float meshDistance = 0.0f;
    int meshCount = 0;
};

/// Draws a terrain's trees: those that loom largest as meshes, the rest as pictures of themselves.
class TreePass {
public:
    /// Takes those pictures, from several sides and in `lighting`.
    TreePass(Device& device, MeshPass& meshes, std::vector<std::shared_ptr<const Mesh>> kinds,
             const Lighting& lighting);

    /// Appends the meshes to `draws`, and keeps the rest for `DrawBillboards`.
    void Select(std::span<const Tree> trees, const View& view, const TreeLimits& limits,
                std::vector<MeshDraw>& draws);
    void DrawBillboards();
    /// Appends the trees that the sun sees, as far as the limits allow around `eye`.
    void SelectCasters(std::span<const Tree> trees, const View& sunView, Vec3 eye,
                       const TreeLimits& limits, std::vector<MeshDraw>& draws);

private:
    struct Kind {
        std::shared_ptr<const Mesh> mesh;
        /// What its pictures show: x across, y up from the foot.
        Rect frame;
        /// A fence or a wall, whose shape depends on the side it is seen from.
        bool isLong;
        /// Too few triangles to count against the limit.
        bool isCheap;
    };
    struct Candidate {
        const Tree* tree;
        float distance;
        float apparentSize;
    };
    struct Corner {
        Vec3 position;
        Vec2 uv;
        Pixel tint;
    };

    static Kind Describe(std::shared_ptr<const Mesh> mesh);
    void TakePictures(MeshPass& meshes, Lighting lighting);
    void Gather(std::span<const Tree> trees, const Frustum& frustum, Vec3 eye, float distance);
    /// Moves the candidates that become meshes out of the list.
    void TakeMeshes(const TreeLimits& limits, std::vector<MeshDraw>& draws);
    void AddBillboard(const Tree& tree, Vec3 eye);

    Device& _device;
    std::vector<Kind> _kinds;
    RenderTarget _atlas;
    Geometry _billboards{{Attribute::Float3, Attribute::Float2, Attribute::Pixel}};
    std::vector<Candidate> _candidates;
    std::vector<Corner> _corners;
};

} // namespace engine::gl
