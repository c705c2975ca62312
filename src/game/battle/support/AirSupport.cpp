/*
 * Creates the planes of a sortie once and uses the same ones for every run. A single routine paces
 * the runs: it waits, lets the last sortie leave the air, then places the planes at their starts
 * and lets them strafe. A plane shows that it is done by deactivating its own object, which is
 * what the routine polls.
 */
#include "game/battle/support/AirSupport.h"

#include "engine/core/Random.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/support/Airplane.h"
#include "game/battle/units/Unit.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

// Multiplies the height in the world, not the height above ground: a target at 200 is approached
// from 300.
constexpr float SpawnHeightFactor = 1.5f;
/// From each plane to the next, whichever way they fly.
constexpr Vec3 Echelon{50.0f, 0.0f, -50.0f};

} // namespace

void AirSupport::Describe(TypeBuilder<AirSupport>& type) {
    type.Setting("_numberOfRuns", &AirSupport::_numberOfRuns)
        .Setting("_planesPerSortie", &AirSupport::_planesPerSortie)
        .Setting("_planeTemplate", &AirSupport::_planeTemplate)
        .Setting("_secondsToFirstRun", &AirSupport::_secondsToFirstRun)
        .Setting("_secondsBetweenRuns", &AirSupport::_secondsBetweenRuns)
        .Setting("_firstRunOverPlayer", &AirSupport::_firstRunOverPlayer)
        .Setting("_spawnDistance", &AirSupport::_spawnDistance);
}

void AirSupport::OnFirstFrame() {
    if (!_planeTemplate) return;
    CreatePlanes();
    StartRoutine(SendSorties());
}

void AirSupport::CreatePlanes() {
    for (int index = 0; index < _planesPerSortie; ++index) {
        auto& plane = Instantiate(*_planeTemplate).FindOrAdd<Airplane>();
        // The plane keeps this position as its target, while `SpawnSortie` reads the position anew
        // for the start and heading. The two agree only as long as this object stays where it is.
        plane.SetTarget(Object().Position());
        plane.SetIsLeader(index == 0);
        plane.Object().SetActive(false);
        _planes.emplace_back(&plane);
    }
}

Routine AirSupport::SendSorties() {
    co_await Yielders::WaitSeconds(_secondsToFirstRun * Random().Range(0.75f, 1.25f));
    SpawnSortie();
    while (_numRunsSpawned < _numberOfRuns) {
        co_await Yielders::WaitSeconds(_secondsBetweenRuns * Random().Range(0.75f, 1.5f));
        // The planes are shared between runs, so a sortie sent too early would start a second
        // flight on a plane still in the air.
        co_await While([&] { return AnyPlanesActive(); });
        co_await NextFrame();
        // Without a player unit the run is put off and not counted; the loop waits a whole
        // interval before it tries again.
        if (Unit::DevicePlayerUnit()) SpawnSortie();
    }
}

bool AirSupport::AnyPlanesActive() const {
    return std::ranges::any_of(
        _planes, [](const Airplane* plane) { return plane && plane->Object().IsActiveSelf(); });
}

Vec3 AirSupport::PickApproach() const {
    const Unit* const player = Unit::DevicePlayerUnit();
    // The start then lies on the player's side of the target, so the way in leads over him.
    if (_numRunsSpawned == 0 && _firstRunOverPlayer && player) {
        return Flat(Normalized(player->Object().Position() - Object().Position()));
    }
    return Normalized(Vec3{Random().Range(-1.0f, 1.0f), 0.0f, Random().Range(-1.0f, 1.0f)});
}

void AirSupport::SpawnSortie() {
    const Vec3 target = Object().Position();
    Vec3 start = target + PickApproach() * _spawnDistance;
    start.y = target.y * SpawnHeightFactor;
    for (Airplane* const plane : Existing(_planes)) {
        // The heading is worked out for each plane from its own start, so the planes converge on
        // the one target although they start some 70 apart.
        plane->Object().SetPose(start, LookRotation(target - start));
        plane->Object().SetActive(true);
        plane->Strafe();
        start += Echelon;
    }
    ++_numRunsSpawned;
}

} // namespace Zelkova
