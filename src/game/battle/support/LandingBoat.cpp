/*
 * Runs a landing as one routine: in to the shore, ramp down, load out, and at last the navigation
 * obstacles below the boat are removed. The depth of water under the boat's origin, measured anew
 * each frame, governs pitch, speed and the moment of grounding.
 */
#include "game/battle/support/LandingBoat.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavigationObstacle.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/Common.h"
#include "game/battle/support/Embarkable.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/spawning/Spawner.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float GroundingDepth = 0.4f;
/// The bow begins to rise at this depth, and would reach `MaxBowRise` degrees on dry land.
constexpr float ShoalDepth = 0.8f;
constexpr float MaxBowRise = 12.0f;
constexpr float MinSpeedShare = 0.25f;
constexpr float RampSeconds = 1.0f;
constexpr float UnloadSeconds = 5.0f;

} // namespace

void LandingBoat::Describe(TypeBuilder<LandingBoat>& type) {
    type.Setting("_maxSpeed", &LandingBoat::_maxSpeed)
        .Setting("_floatDisplacementDistance", &LandingBoat::_floatDisplacementDistance);
}

void LandingBoat::OnFirstFrame() {
    // Must come before `Land`, which measures every depth from this level. Without a scenario
    // state it stays at 0.
    if (const auto* const state = Services::Find<ScenarioState>())
        _waterLevel = state->WaterHeight();
    StartRoutine(Land());
}

Routine LandingBoat::Land() {
    co_await RunAground();
    if (auto* const animator = Find<Animator>()) animator->SetTrigger("Deploy");
    co_await Yielders::WaitSeconds(RampSeconds);

    ActivateSpawners();
    if (auto* const hold = Find<Embarkable>()) hold->DisembarkAll();
    co_await Yielders::WaitSeconds(UnloadSeconds);

    // The obstacles outlast the ramp's second and the five seconds of unloading.
    for (const NavigationObstacle* const obstacle : FindAllBelow<NavigationObstacle>()) {
        Destroy(obstacle->Object());
    }
}

// Negative where the ground rises above the water, which counts as aground too.
float LandingBoat::Depth() const {
    return _waterLevel - GroundHeight(Object().Position());
}

Routine LandingBoat::RunAground() {
    const Vec3 angles = Object().Euler();
    for (float depth = Depth(); depth > GroundingDepth; depth = Depth()) {
        // No rise at a depth of 0.8 or more; at 0.4, where the boat grounds, 12 * (1 - 0.5) puts
        // the bow up by 6 degrees.
        Object().SetEuler({-MaxBowRise * (1.0f - Clamp01(depth / ShoalDepth)), angles.y, angles.z});

        // The depth itself serves as the share of full speed: all of it from 1 upwards, half at
        // 0.5.
        const float speed = _maxSpeed * std::clamp(depth, MinSpeedShare, 1.0f);
        Vec3 position = Object().Position() + Object().Forward() * speed * Time::Delta();
        // With water at 10 and a displacement of 1 the boat floats at 9. Once the bed is higher
        // than that, the boat rides up on it and does not sink in.
        position.y = std::max(_waterLevel - _floatDisplacementDistance, GroundHeight(position));
        Object().SetPosition(position);
        co_await NextFrame();
    }
}

void LandingBoat::ActivateSpawners() const {
    // The spawners wait on inactive objects, so the search has to include those.
    for (const Spawner* const spawner : FindAllBelow<Spawner>(Inactive::Include)) {
        spawner->Object().SetActive(true);
    }
}

} // namespace Zelkova
