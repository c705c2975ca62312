/*
 * Looks `Graphics` up in the `World` on each call, keeping no pointer here.
 */
#include "engine/render/Graphics.h"

#include "engine/scene/World.h"

namespace engine {

Graphics& Graphics::Get() {
    return World::Get<Graphics>();
}

} // namespace engine
