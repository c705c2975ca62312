/*
 * Keeps the active atmospheres in a shared list, in order of activation, and takes the current
 * weather from its end. When the last one leaves, the one activated before it counts again.
 */
#include "engine/render/components/Atmosphere.h"

#include "engine/render/Graphics.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {

void Atmosphere::Describe(TypeBuilder<Atmosphere>& type) {
    // These members belong to Weather, the base that Current hands out without the rest of the
    // component.
    type.Setting("zenithColor", &Weather::zenithColor)
        .Setting("hazeColor", &Weather::hazeColor)
        .Setting("glowColor", &Weather::glowColor)
        .Setting("hazeDistance", &Weather::hazeDistance)
        .Setting("skyLight", &Weather::skyLight)
        .Setting("groundLight", &Weather::groundLight)
        .Setting("cloudCover", &Weather::cloudCover)
        .Setting("cloudColor", &Weather::cloudColor)
        .Setting("cloudShade", &Weather::cloudShade)
        .Setting("hillHeight", &Weather::hillHeight)
        .Setting("hillColor", &Weather::hillColor)
        .Setting("hillGap", &Weather::hillGap)
        .Setting("wind", &Weather::wind);
}

Weather Atmosphere::Current() {
    const std::vector<Atmosphere*>& active = Graphics::Get().Active().atmospheres;
    // The result is a copy of the Weather part alone, so it stays as it was when the component
    // changes later.
    return active.empty() ? Weather() : *active.back();
}

void Atmosphere::OnSettingsRead(const Json& settings) {
    if (hazeDistance <= 0.0f) settings.Fail("hazeDistance must be above 0");
}

void Atmosphere::OnActivated() {
    Graphics::Get().Active().atmospheres.push_back(this);
}

void Atmosphere::OnDeactivated() {
    std::erase(Graphics::Get().Active().atmospheres, this);
}

} // namespace engine
