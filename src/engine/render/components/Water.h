#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {

struct WaterLook {
    /// Metres along the world's x and z.
    Vec2 size{8000.0f};
    Color shallowColor{0.30f, 0.55f, 0.52f};
    Color deepColor{0.10f, 0.27f, 0.36f};
    /// How much surf there is on the shore, 0..1.
    float foam = 0.8f;
};

/// A level sheet of water centred on its object. It is only a picture: a collider makes it solid.
class Water : public Component, public WaterLook {
public:
    static void Describe(TypeBuilder<Water>& type);

private:
    void OnActivated() override;
    void OnDeactivated() override;
};

} // namespace engine
