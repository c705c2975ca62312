/*
 * Keeps the active lights in a shared list in order of activation; erasing one preserves the order
 * of the rest, so the next directional light in line becomes the first.
 */
#include "engine/render/components/Light.h"

#include "engine/render/Graphics.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {

void Light::Describe(TypeBuilder<Light>& type) {
    type.Setting("type", &Light::_kind)
        .Setting("color", &Light::_color)
        .Setting("intensity", &Light::_intensity)
        .Setting("range", &Light::_range)
        .Setting("shadowStrength", &Light::_shadowStrength);
}

void Light::OnActivated() {
    Graphics::Get().Active().lights.push_back(this);
}

void Light::OnDeactivated() {
    std::erase(Graphics::Get().Active().lights, this);
}

} // namespace engine
