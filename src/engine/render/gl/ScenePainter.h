#pragma once

#include "engine/render/gl/EffectPass.h"
#include "engine/render/gl/MeshPass.h"
#include "engine/render/gl/OverlayPass.h"
#include "engine/render/gl/ShadowMap.h"
#include "engine/render/gl/SkyPass.h"
#include "engine/render/landscape/Landscape.h"
#include "engine/render/landscape/WaterPass.h"

namespace engine::gl {

/// How finely one view is drawn. Ranges are in metres, and 0 leaves the thing out.
struct Detail {
    int shadowResolution = 0;
    float shadowRange = 0.0f;
    /// Of the grain of the ground; at least the shadow range.
    float groundRange = 0.0f;
    float grassRange = 0.0f;
    /// Multiplies the distances up to which meshes and trees are drawn.
    float reach = 1.0f;
};

/// Gathers what the scene's components show and runs the passes over it in their order.
class ScenePainter {
public:
    explicit ScenePainter(Device& device);

    /// Takes stock of the light and the terrain, for all the views of one picture.
    void Prepare();
    /// See `Renderer::SetTimely`.
    void SetTimely(bool isTimely);
    /// Whether a new terrain's landscape is still being made.
    bool IsAwaitingLandscape() const { return _groundwork && !_landscape; }
    /// With `eyes`, each of them is drawn into its own share of the target, side by side, and
    /// `view` is used for what they share: it must hold all that they see, from between them.
    /// Behind an opaque veil it is only cleared, for the later stages.
    void DrawWorld(const View& view, const Detail& detail, const RenderTarget& target,
                   std::span<const View> eyes = {});
    /// Over the world last drawn, into the bound target and in the same views: the fade, the
    /// panels and the reticle.
    void DrawStages(const View& view, std::span<const OverlayBatch> overlays);
    /// Into each of `count` pictures of `size`, side by side in the bound target.
    void DrawScreenOverlays(Int2 size, int count, std::span<const OverlayBatch> overlays);

private:
    void PrepareLandscape();
    /// Whether an opaque surface that covers the view hides all of the world from it.
    bool IsVeiled(const View& view) const;
    void ChooseLamps(Vec3 eye);
    ShadowCoverage DrawShadows(const View& view, const Detail& detail);
    /// Fills `_draws` with the meshes that `view` shows, as far as they matter from `eye`.
    void GatherMeshes(const View& view, const View& eye, float reach, bool castersOnly);
    /// Moves those of `_draws` that pass `test` to the front of the ones not taken yet.
    template <class Test>
    std::span<MeshDraw> Take(Test test);

    Device& _device;
    MeshPass _meshes;
    SkyPass _sky;
    WaterPass _water;
    EffectPass _effects;
    OverlayPass _overlays;
    std::optional<ShadowMap> _shadowMap;
    std::optional<Landscape> _landscape;
    /// Of the landscape to come.
    std::optional<Landscape::Groundwork> _groundwork;

    Lighting _lighting;
    std::vector<EffectQuad> _quads;
    std::vector<MeshDraw> _draws;
    std::size_t _taken = 0;
    bool _isTimely = false;
};

} // namespace engine::gl
