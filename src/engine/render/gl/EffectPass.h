/*
 * Holds the buffers that turn a span of quads into one draw call; both lists are refilled for each
 * call, so no quad is remembered from one picture to the next.
 */
#pragma once

#include "engine/render/components/EffectQuad.h"
#include "engine/render/gl/Device.h"
#include "engine/render/gl/TextureStack.h"

namespace engine::gl {

/// Draws all particles and trails in one call, from far to near.
class EffectPass {
public:
    explicit EffectPass(Device& device) : _device(device) {}

    void Draw(const View& view, std::span<const EffectQuad> quads);

private:
    struct Corner {
        Vec3 position;
        Vec3 uvAndLayer;
        Pixel color;
        Vec2 glowAndLit;
    };

    void AddSpot(const View& view, const EffectQuad& quad);
    void AddStreak(const View& view, const EffectQuad& quad);
    void AddCorner(const EffectQuad& quad, Vec3 position, Vec2 uv, Color color);

    Device& _device;
    // The attributes must follow the fields of `Corner` in type and order.
    Geometry _geometry{{Attribute::Float3, Attribute::Float3, Attribute::Pixel, Attribute::Float2}};
    TextureStack _textures;
    // Squared distance and quad. The pointers lead into the caller's span and hold only during
    // `Draw`.
    std::vector<std::pair<float, const EffectQuad*>> _order;
    std::vector<Corner> _corners;
};

} // namespace engine::gl
