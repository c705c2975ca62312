#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

#include <array>

namespace engine {

enum class LightType {
    /// The sun, shining along the object's forward axis. Only the first active one counts.
    Directional,
    /// A lamp or a fire. The four nearest to the camera light the meshes around them.
    Point
};

constexpr auto EnumNames(LightType) {
    return std::array{"Directional", "Point"};
}

/// A source of light.
class Light : public Component {
public:
    static void Describe(TypeBuilder<Light>& type);

    LightType Kind() const { return _kind; }
    Vec3 Direction() const { return Object().Forward(); }
    void SetIntensity(float intensity) { _intensity = intensity; }
    /// Colour times intensity, in linear light.
    Vec3 Radiance() const { return Vec3(_color.ToLinear()) * _intensity; }
    /// Metres; of a point light.
    float Range() const { return _range; }
    /// Of the sun: from 0 for no shadows to 1 for shadows that no sunlight enters.
    float ShadowStrength() const { return _shadowStrength; }

private:
    void OnActivated() override;
    void OnDeactivated() override;

    LightType _kind = LightType::Directional;
    Color _color{1.0f, 0.94f, 0.82f};
    float _intensity = 1.05f;
    float _range = 10.0f;
    float _shadowStrength = 1.0f;
};

} // namespace engine
