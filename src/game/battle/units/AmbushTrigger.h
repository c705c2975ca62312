#pragma once

#include "engine/physics/Listeners.h"
#include "engine/scene/Component.h"

namespace Zelkova {

/// A trigger volume that springs every ambush in the scene, once, when the player enters it.
class AmbushTrigger : public engine::Component, public engine::OverlapListener {
public:
    void Trigger();

private:
    void OnOverlapBegin(engine::Collider& other) override;

    bool _hasTriggered = false;
};

} // namespace Zelkova
