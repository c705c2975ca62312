#pragma once

#include "engine/physics/Listeners.h"
#include "engine/scene/Component.h"

namespace Zelkova {

/// A building that collapses when a vehicle drives into its trigger volume.
class SoftBuilding : public engine::Component, public engine::OverlapListener {
public:
    static void Describe(engine::TypeBuilder<SoftBuilding>& type);

    /// Takes the place of a user-made scenario's placeholder, which has these two looks.
    static void Hydrate(engine::Component& placeholder, engine::SceneObject* intact,
                        engine::SceneObject* collapsed);

    void Collapse();

private:
    void OnOverlapBegin(engine::Collider& other) override;

    engine::Ref<engine::SceneObject> _intact;
    engine::Ref<engine::SceneObject> _collapsed;
};

/// A further trigger volume of the `SoftBuilding` above it.
class SoftBuildingPiece : public engine::Component, public engine::OverlapListener {
private:
    void OnOverlapBegin(engine::Collider& other) override;
};

} // namespace Zelkova
