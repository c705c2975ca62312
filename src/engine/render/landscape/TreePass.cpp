#include "engine/render/landscape/TreePass.h"

namespace engine::gl {
namespace {

constexpr int Sides = 8;
constexpr float DegreesPerSide = 360.0f / Sides;
constexpr int PictureSize = 128;
/// The share of a picture left empty on each side, so that small copies do not run together.
constexpr float Margin = 0.05f;
constexpr int MarginPixels = static_cast<int>(PictureSize * Margin);
constexpr int SmallestLevel = 3;
constexpr int MostCheapTriangles = 40;
/// Pixels of radius below which a thing is not worth drawing.
constexpr float SmallestPixels = 1.0f;

/// A tree whose crown the viewer stands in, as a commander whose tank pushes against its trunk
/// does, would fill the whole picture with leaves. The crown's radius, as a share of its picture's
/// width.
constexpr float CrownShare = 0.4f;

bool HoldsEye(const Tree& tree, Vec2 half, Vec3 eye) {
    const Vec3 fromFoot = eye - tree.position;
    return fromFoot.y > 0.0f && fromFoot.y < 2.0f * half.y &&
           SqrLength(Vec2(fromFoot.x, fromFoot.z)) < Square(CrownShare * 2.0f * half.x);
}

Mat4 PoseOf(const Tree& tree) {
    return Compose(tree.position, AngleAxis(tree.yaw, Axis::Up), Vec3(tree.scale));
}

} // namespace

TreePass::TreePass(Device& device, MeshPass& meshes, std::vector<std::shared_ptr<const Mesh>> kinds,
                   const Lighting& lighting)
    : _device(device),
      _atlas(Int2(Sides, std::max<int>(std::ssize(kinds), 1)) * PictureSize, 1, Filter::Mipmapped) {
    for (auto& mesh : kinds) {
        _kinds.push_back(Describe(std::move(mesh)));
    }
    TakePictures(meshes, lighting);
}

TreePass::Kind TreePass::Describe(std::shared_ptr<const Mesh> mesh) {
    float radius = 0.01f;
    float top = 0.01f;
    for (const MeshPart& part : mesh->Parts()) {
        for (const Vertex& vertex : part.vertices) {
            radius = std::max(radius, Length(Flat(vertex.position)));
            top = std::max(top, vertex.position.y);
        }
    }
    const Vec2 margin = Vec2(2.0f * radius, top) * Margin;
    const Vec3 size = mesh->GetBounds().Size();
    return {mesh,
            {Vec2(-radius, 0.0f) - margin, Vec2(radius, top) + margin},
            std::max(size.x, size.z) > 1.8f * std::min(size.x, size.z),
            mesh->TriangleCount() <= MostCheapTriangles};
}

void TreePass::TakePictures(MeshPass& meshes, Lighting lighting) {
    lighting.weather.hazeDistance = Infinity;
    lighting.lamps.clear();
    _atlas.Bind();
    _device.Clear(Colors::Clear);
    glEnable(GL_SCISSOR_TEST);
    for (int row = 0; row < std::ssize(_kinds); ++row) {
        const Rect frame = _kinds[row].frame;
        const Mat4 projection =
            OrthographicProjection({{frame.min, frame.min.x}, {frame.max, frame.max.x}});
        std::vector<MeshDraw> draws;
        AddDraws(draws, *_kinds[row].mesh, nullptr, Mat4(1.0f), 0.0f);
        for (int side = 0; side < Sides; ++side) {
            const Quat rotation = AngleAxis(static_cast<float>(side) * DegreesPerSide, Axis::Up);
            // Roots reach into the margin, from where they would show above the next row's trees.
            glScissor(side * PictureSize, row * PictureSize + MarginPixels, PictureSize,
                      PictureSize);
            glViewport(side * PictureSize, row * PictureSize, PictureSize, PictureSize);
            _device.SetView({.viewProjection = projection * ViewMatrix({}, rotation)}, lighting,
                            {});
            meshes.DrawSolid(draws);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    // Smaller levels would blend across the margins.
    _atlas.Picture().Edit();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, SmallestLevel);
    _atlas.Picture().UpdateMipmaps();
}

void TreePass::Select(std::span<const Tree> trees, const View& view, const TreeLimits& limits,
                      std::vector<MeshDraw>& draws) {
    Gather(trees, view.frustum, view.position, limits.distance);
    TakeMeshes(limits, draws);
    _corners.clear();
    for (const Candidate& candidate : _candidates) {
        if (candidate.apparentSize * view.focalLength < SmallestPixels) continue;
        AddBillboard(*candidate.tree, view.position);
    }
}

void TreePass::SelectCasters(std::span<const Tree> trees, const View& sunView, Vec3 eye,
                             const TreeLimits& limits, std::vector<MeshDraw>& draws) {
    Gather(trees, sunView.frustum, eye, limits.meshDistance);
    TakeMeshes(limits, draws);
}

void TreePass::DrawBillboards() {
    _billboards.SetVertices(_corners);
    _billboards.SetQuadIndices(_corners.size() / 4);
    _atlas.Picture().Bind(Unit::Picture);
    _device.Use("Billboard");
    _device.SetState({});
    _device.Draw(_billboards);
}

void TreePass::Gather(std::span<const Tree> trees, const Frustum& frustum, Vec3 eye,
                      float distance) {
    _candidates.clear();
    for (const Tree& tree : trees) {
        const Vec2 half = _kinds[tree.kind].frame.Size() * 0.5f * tree.scale;
        const Vec3 center = tree.position + Axis::Up * half.y;
        const float range = Distance(center, eye);
        if (range > distance || !frustum.Touches(center, Length(half))) continue;
        if (HoldsEye(tree, half, eye)) continue;
        _candidates.push_back({&tree, range, std::sqrt(half.x * half.y) / std::max(range, 0.1f)});
    }
    // Largest first is also roughly nearest first, which spares the pixels behind.
    std::ranges::sort(_candidates, std::greater(), &Candidate::apparentSize);
}

void TreePass::TakeMeshes(const TreeLimits& limits, std::vector<MeshDraw>& draws) {
    int left = limits.meshCount;
    std::erase_if(_candidates, [&](const Candidate& candidate) {
        const Kind& kind = _kinds[candidate.tree->kind];
        if (candidate.distance > limits.meshDistance || (!kind.isCheap && left-- <= 0))
            return false;
        AddDraws(draws, *kind.mesh, nullptr, PoseOf(*candidate.tree), candidate.distance);
        return true;
    });
}

void TreePass::AddBillboard(const Tree& tree, Vec3 eye) {
    const Kind& kind = _kinds[tree.kind];
    const Vec3 sight = Normalized(Flat(tree.position - eye));
    // A round tree takes the picture with the right light, a long thing that with the right shape.
    const float heading = Heading(sight) - (kind.isLong ? tree.yaw : 0.0f);
    const Vec2 cell(RoundToInt(Repeat(heading, 360.0f) / DegreesPerSide) % Sides, tree.kind);
    const Vec2 cells(Sides, _kinds.size());
    const Vec3 right = Cross(Axis::Up, sight);
    // Slightly different shades keep a wood from running into one flat patch.
    const float shade = 0.9f + 0.1f * glm::fract(tree.yaw * 0.37f);
    for (const Vec2& corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
        const Vec2 offset = (kind.frame.min + kind.frame.Size() * corner) * tree.scale;
        _corners.push_back({tree.position + right * offset.x + Axis::Up * offset.y,
                            (cell + corner) / cells, Pixel::From({shade, shade, shade})});
    }
}

} // namespace engine::gl
