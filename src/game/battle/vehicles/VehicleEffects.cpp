/*
 * Turns the state of a vehicle, its engine, the water and its wheels into smoke, spray, a burned
 * look and log lines. The smoke, spray and wheel components read their sources on every frame and
 * change nothing on the vehicle's side. BurnedHandler has no frame work and waits for a call to
 * HandleBurnedOut.
 */
#include "game/battle/vehicles/VehicleEffects.h"

#include "engine/core/Log.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TextFormat.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/vehicles/Engine.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/scenario/ScenarioState.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float IdleSmokeAlpha = 0.6f;
/// Shallower water than this raises no spray.
constexpr float SprayDepth = 0.6f;

} // namespace

void EngineSmokeEmitter::OnFirstFrame() {
    _engine = FindAbove<Engine>();
    _vehicle = FindAbove<Vehicle>();
    _particleSystems = RefsTo(FindAllBelow<ParticleSystem>());
}

void EngineSmokeEmitter::OnFrame() {
    if (!_engine || !_vehicle) return;
    // The larger of the two counts, since steering alone also works the engine. A throttle of -0.5
    // with no steering gives a load of 0.5 and an alpha of 0.8.
    const float load = std::max(std::abs(_vehicle->Throttle()), std::abs(_vehicle->Steering()));
    _color.a = Lerp(IdleSmokeAlpha, 1.0f, load);
    for (ParticleSystem* const smoke : _particleSystems) {
        if (!smoke) continue;
        smoke->SetEmissionEnabled(_engine->IsAlive());
        smoke->SetStartColor(_color);
    }
}

void BurnedHandler::Describe(TypeBuilder<BurnedHandler>& type) {
    type.Setting("_burnedMaterial", &BurnedHandler::_burnedMaterial);
}

void BurnedHandler::HandleBurnedOut() {
    if (auto* const renderer = Find<MeshRenderer>()) renderer->SetMaterial(_burnedMaterial);
}

void VehicleWaterSpray::Describe(TypeBuilder<VehicleWaterSpray>& type) {
    type.Setting("_heightFromWaterline", &VehicleWaterSpray::_heightFromWaterline);
}

void VehicleWaterSpray::OnFirstFrame() {
    _rootTransform = Object().Parent();
    _particleSystem = Find<ParticleSystem>();
    _scenarioState = Services::Find<ScenarioState>();
    // A scenario without water, or no scenario state at all, switches the whole spray object off.
    if (!_scenarioState || !_scenarioState->IsWater()) Object().SetActive(false);
}

void VehicleWaterSpray::OnFrame() {
    if (!_rootTransform || !_particleSystem || !_scenarioState) return;
    const float waterHeight = _scenarioState->WaterHeight();
    // With the water at 10, the vehicle's root must be at 9.4 or lower.
    const bool isWading = _rootTransform->Position().y <= waterHeight - SprayDepth;
    _particleSystem->SetEmissionEnabled(isWading);
    if (isWading) {
        // The spray is a child and moves with the hull, so its height is set again each frame to
        // stay at the waterline.
        Object().SetPosition(Flat(Object().Position()) +
                             Axis::Up * (waterHeight + _heightFromWaterline));
    }
}

void WheelObserver::Describe(TypeBuilder<WheelObserver>& type) {
    type.Setting("_wheelColliders", &WheelObserver::_wheelColliders);
}

void WheelObserver::OnFrame() {
    _logBuilder.clear();
    for (const WheelCollider* const wheel : _wheelColliders) {
        if (!wheel) continue;
        _logBuilder += Format("RPM {0:n0} MOT {1:n1} BRAKE {2:n1}, ",
                              {wheel->Rpm(), wheel->MotorTorque(), wheel->BrakeTorque()});
    }
    Log::Info("{}", _logBuilder);
}

} // namespace Zelkova
