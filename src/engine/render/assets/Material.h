#pragma once

#include "engine/render/assets/Texture.h"

#include <array>

namespace engine {

enum class Blend {
    Opaque,
    /// Opaque, with holes where alpha is below one half.
    Cutout,
    Alpha,
    Additive
};

constexpr auto EnumNames(Blend) {
    return std::array{"Opaque", "Cutout", "Alpha", "Additive"};
}

/// When a surface is drawn. Only the world hides things by depth and lies in haze; each later
/// stage covers all before it. World-space overlays come between `Fade` and `Reticle`.
enum class DrawStage { World, Fade, Reticle };

constexpr auto EnumNames(DrawStage) {
    return std::array{"World", "Fade", "Reticle"};
}

/// How a surface looks. Its colour is the product of `color`, the texture and the vertex colours.
struct Material : Asset {
    static void Describe(TypeBuilder<Material>& type);

    /// "_Color" in a file.
    Color color;
    std::shared_ptr<const Texture> texture;
    Vec2 textureScale{1.0f};
    Vec2 textureOffset{};
    Blend blend = Blend::Opaque;
    DrawStage stage = DrawStage::World;
    /// Otherwise it shows its plain colour whatever the light.
    bool isLit = true;
    bool isTwoSided = false;
    /// A surface of a later stage that fills the whole view of the camera that shows it, such as
    /// a fade to black. While it is opaque, nothing is drawn behind it.
    bool coversView = false;

    bool IsSeeThrough() const { return blend == Blend::Alpha || blend == Blend::Additive; }
    bool LooksLike(const Material& other) const;
};

} // namespace engine
