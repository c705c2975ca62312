#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/assets/Texture.h"

#include <optional>

namespace engine {

/// The one distance-field texture that all text and all smooth-edged shapes are drawn from.
class GlyphAtlas {
public:
    static GlyphAtlas& Shared();

    const Texture& GetTexture() const { return *_texture; }

    /// Copies a field, given row by row from its top, into free space and returns its texture
    /// coordinates. None once the atlas is full.
    std::optional<Rect> Add(const std::uint8_t* field, Int2 size, int pitch);

    /// Texture coordinates that sample the distance `inside`: 0 is well outside a shape, 0.5 its
    /// outline and 1 well inside. They interpolate linearly, so geometry can carry its own field.
    static Vec2 RampUv(float inside);

private:
    GlyphAtlas();

    std::shared_ptr<Texture> _texture;
    // Fields are put side by side on shelves, from the bottom up.
    Int2 _cursor{};
    int _shelfHeight = 0;
};

} // namespace engine
