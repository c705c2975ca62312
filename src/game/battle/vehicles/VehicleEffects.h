#pragma once

// The components that show what a vehicle is doing and take no part in it.

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {
struct Material;
class ParticleSystem;
class WheelCollider;
} // namespace engine

namespace Zelkova {

class Engine;
class ScenarioState;
class Vehicle;

/// Exhaust smoke that thickens with the load. It sits below the `Engine`.
class EngineSmokeEmitter : public engine::Component {
private:
    void OnFirstFrame() override;
    void OnFrame() override;

    engine::Ref<Engine> _engine;
    engine::Ref<Vehicle> _vehicle;
    std::vector<engine::Ref<engine::ParticleSystem>> _particleSystems;
    engine::Color _color = engine::Colors::White;
};

/// Blackens the mesh on its object when the vehicle has burned out.
class BurnedHandler : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BurnedHandler>& type);

    void HandleBurnedOut();

private:
    std::shared_ptr<const engine::Material> _burnedMaterial;
};

/// The spray at the bow of a wading vehicle. It sits on a child of the vehicle's root.
class VehicleWaterSpray : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VehicleWaterSpray>& type);

private:
    void OnFirstFrame() override;
    void OnFrame() override;

    float _heightFromWaterline = 0.0f;

    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Ref<engine::SceneObject> _rootTransform;
    engine::Ref<ScenarioState> _scenarioState;
};

/// For tuning: logs the speed and the torques of some wheels every frame.
class WheelObserver : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<WheelObserver>& type);

private:
    void OnFrame() override;

    std::vector<engine::Ref<engine::WheelCollider>> _wheelColliders;
    std::string _logBuilder;
};

} // namespace Zelkova
