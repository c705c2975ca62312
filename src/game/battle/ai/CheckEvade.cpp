/*
 * Finds cover by trial: random places around the unit are moved onto the navigation mesh and
 * tested against the sight of enemy vehicles. The first unseen one is kept over the following
 * ticks, until the unit itself is out of sight or the place comes into view.
 */
#include "game/battle/ai/CheckEvade.h"

#include "engine/core/Random.h"
#include "game/battle/Common.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float VehicleSightRange = 600.0f;
constexpr float SearchRadius = 50.0f;
constexpr int SearchTries = 21;
constexpr float MeshReach = 3.0f;
constexpr float HidingHeight = 0.5f;

} // namespace

TaskResult CheckEvade::OnTaskTick() {
    if (IsPositionSafe(Eye())) {
        Stop();
        return TaskResult::Failure;
    }

    // The kept place is tested again on each tick. Dropping it here, before the next line, lets a
    // new search start in the same tick.
    if (_safePosition && !IsPositionSafe(*_safePosition)) Stop();
    if (!_safePosition) _safePosition = FindSafePosition(SearchRadius);
    if (!_safePosition) return TaskResult::Failure;

    Board().ForceMoveFast = true;
    Board().TargetPosition = *_safePosition;
    return TaskResult::Success;
}

bool CheckEvade::IsPositionSafe(Vec3 pos) {
    Unit* const seer = Manifest().VehicleInLineOfSight(Enemy(), pos, VehicleSightRange, _seer);
    // The last seer is kept when nobody sees the position, so the hint survives for the next test.
    if (seer) _seer = seer;
    return !seer;
}

std::optional<Vec3> CheckEvade::FindSafePosition(float radius) {
    for (int attempt = 0; attempt < SearchTries; ++attempt) {
        // Between 12.5 and 50 m for the radius in use.
        const float distance = Random().Range(0.25f * radius, radius);
        const Vec3 direction = AngleAxis(Random().Range(0.0f, 360.0f), Axis::Up) * Axis::Right;
        const std::optional<Vec3> ground =
            NearestPassable(OnGround(Eye() + direction * distance), MeshReach);
        if (!ground) continue;
        if (const Vec3 spot = *ground + Axis::Up * HidingHeight; IsPositionSafe(spot)) return spot;
    }
    return std::nullopt;
}

void CheckEvade::Stop() {
    // The mover is halted only if this task had a place of its own. Otherwise every tick out of
    // sight would cancel moves that other tasks have ordered.
    if (std::exchange(_safePosition, std::nullopt) && Mover()) Mover()->Stop();
}

} // namespace Zelkova
