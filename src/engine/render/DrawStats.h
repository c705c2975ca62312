#pragma once

namespace engine {

/// What one picture cost, with its shadows and the textures that other cameras drew for it.
struct DrawStats {
    int drawCalls = 0;
    int triangles = 0;
};

} // namespace engine
