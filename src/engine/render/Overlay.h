#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/assets/Texture.h"

#include <optional>
#include <vector>

namespace engine {

struct OverlayVertex {
    Vec3 position{};
    Vec2 uv{};
    Color color;
};

enum class OverlaySpace {
    /// Panels that stand in the scene. Nothing hides them, not even the screen fade.
    World,
    /// In pixels from the bottom left corner of the picture; z is ignored.
    Screen
};

/// Unlit, alpha-blended, two-sided triangles that share a texture and a pose. Small batches are
/// cheap: the renderer joins neighbours into one draw call, even text with pictures.
struct OverlayBatch {
    /// Three for each triangle. They stay valid until the picture has been drawn.
    std::span<const OverlayVertex> vertices;
    /// None for a plain colour. Clamped at its edges.
    const Texture* texture = nullptr;
    /// The texture's alpha is a distance field: 0.5 on the outline of a glyph and more inside.
    bool isDistanceField = false;
    /// Only what lies within is drawn. In the x and y of the vertices, before `model`.
    std::optional<Rect> clip;
    /// Takes the vertices into `space`.
    Mat4 model{1.0f};
    OverlaySpace space = OverlaySpace::World;
    /// Higher is drawn later. Equal ones keep the order in which they were handed over.
    int sortOrder = 0;
    /// The scene layer, which a camera's culling mask may leave out. World space only.
    int layer = 0;
};

/// Something that draws over the scene, such as the user interface. A picture is drawn in this
/// order: the world, the screen fade, world-space overlays, the reticle, screen-space overlays.
class OverlaySource {
public:
    virtual ~OverlaySource() = default;

    /// Appends what is visible now. `viewer` is the camera's position, for ordering panels from
    /// far to near. Called once for each picture.
    virtual void CollectOverlays(Vec3 viewer, std::vector<OverlayBatch>& batches) = 0;
};

} // namespace engine
