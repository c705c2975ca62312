#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

/// A landing craft. It runs straight ahead until it grounds, drops its ramp, and lets out what it
/// carries: the units of its `Embarkable` and those of the inactive spawners below it.
class LandingBoat : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LandingBoat>& type);

private:
    void OnFirstFrame() override;

    engine::Routine Land();
    engine::Routine RunAground();
    float Depth() const;
    void ActivateSpawners() const;

    float _maxSpeed = 0.0f;
    /// How far below the surface its origin floats.
    float _floatDisplacementDistance = 0.0f;

    float _waterLevel = 0.0f;
};

} // namespace Zelkova
