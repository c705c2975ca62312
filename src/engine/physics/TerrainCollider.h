#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class Terrain;

/// The ground of the `Terrain` on its object. For the terrain's solid trees it adds a child object
/// named "Trees" on each of their layers, whose one collider stands for them all.
class TerrainCollider : public Collider {
public:
    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override { return LocalBounds(); }

private:
    void OnCreated() override;
    Shape MakeShape(Vec3 scale) const override;
    bool IsLandscape() const override { return true; }

    Ref<Terrain> _terrain;
};

} // namespace engine
