/*
 * Enters the component in the active list of waters while it is active and takes it out again by
 * address; the list holds plain pointers and owns nothing.
 */
#include "engine/render/components/Water.h"

#include "engine/render/Graphics.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {

void Water::Describe(TypeBuilder<Water>& type) {
    type.Setting("size", &WaterLook::size)
        .Setting("shallowColor", &WaterLook::shallowColor)
        .Setting("deepColor", &WaterLook::deepColor)
        .Setting("foam", &WaterLook::foam);
}

void Water::OnActivated() {
    Graphics::Get().Active().waters.push_back(this);
}

void Water::OnDeactivated() {
    std::erase(Graphics::Get().Active().waters, this);
}

} // namespace engine
