/*
 * Compares the battle with what was remembered from the last look and logs what has changed.
 * Witness runs the watchers that need every frame, Survey the costlier ones, and both rely on the
 * player's unit that Witness takes up through Meet, so Survey does nothing before that. Launched
 * shells are queued by an event, and Witness sorts them into those of the player's gun and those
 * of others before it watches them. Flags, lists of things already seen and optional times keep an
 * event from being told again.
 */
#include "playtest/Chronicle.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/Camera.h"
#include "engine/scene/ComponentSearch.h"
#include "engine/scene/Services.h"
#include "engine/scene/Time.h"
#include "engine/scene/reflection/EnumNames.h"
#include "game/battle/ai/Blackboard.h"
#include "game/battle/support/Airplane.h"
#include "game/battle/support/Embarkable.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitGroup.h"
#include "game/battle/units/UnitManifest.h"
#include "game/battle/vehicles/Gunner.h"
#include "game/battle/vehicles/VehicleComponent.h"
#include "game/battle/weapons/Gun.h"
#include "game/battle/weapons/Projectile.h"
#include "game/scenario/VictoryFlag.h"
#include "game/shell/LayerManager.h"

#include <typeinfo>

namespace playtest {

using namespace engine;
using namespace Zelkova;

namespace {

/// Men this far from their boat on average have left it.
constexpr float ClearOfBoat = 15.0f;
/// Faster than a walk, in metres a second.
constexpr float Rushing = 1.0f;
/// A shell that bursts this near a target's surface has struck it.
constexpr float StruckDistance = 0.5f;
/// A burst is seen by its flash and smoke, which rise this high over the point where it struck.
constexpr float BurstHeight = 2.0f;
/// Farther off, a plane is a speck that a player would not notice, in metres.
constexpr float PlaneSightDistance = 400.0f;

std::string Lowered(std::string_view name) {
    std::string text(name);
    for (char& letter : text)
        letter = static_cast<char>(std::tolower(letter));
    return text;
}

/// The side that a flag shows, or -1 while it is down.
int Holder(float possession) {
    // The band from 0.35 to 0.65 belongs to nobody, both ends included: 0.2 gives side 0, 0.5
    // gives -1 and 0.8 gives side 1.
    if (possession < 0.35f) return 0;
    return possession > 0.65f ? 1 : -1;
}

/// The name of the target that a shell burst on, or else "the ground".
std::string StruckName(Vec3 point) {
    // A unit's armour is made of triggers, as the shell meets it.
    constexpr LayerMask Solid = LayerManager::LayerUnitsMask | LayerManager::LayerBuildingsMask;
    // The first collider with a target above it decides, and distances are not compared. A
    // building that is no target is passed over, so a shell that bursts on it is told as striking
    // the ground.
    for (const Collider* const collider : Physics::OverlapSphere(point, StruckDistance, Solid)) {
        if (const ITarget* const target = collider->FindAbove<ITarget>())
            return std::string(target->TargetObject().Name());
    }
    return "the ground";
}

/// Whether the point is in the player's picture and neither the ground nor a building hides it.
bool IsInView(Vec3 point) {
    const Camera* const camera = Camera::Main();
    if (!camera) return false;
    const Vec3 onPicture = camera->WorldToViewport(point);
    // A point behind the camera can still project to between 0 and 1, so its depth has to be
    // positive too.
    const bool isInPicture = onPicture.z > 0.0f && onPicture.x >= 0.0f && onPicture.x <= 1.0f &&
                             onPicture.y >= 0.0f && onPicture.y <= 1.0f;
    if (!isInPicture) return false;
    constexpr LayerMask Opaque = LayerManager::LayerTerrainMask | LayerManager::LayerBuildingsMask;
    const Vec3 eye = camera->Object().Position();
    // The ray ends at the point, so nothing behind it counts. Units are not in the mask, and a
    // tank in between hides nothing.
    return !Physics::Raycast(eye, point - eye, Distance(eye, point), Opaque);
}

// Needs a main camera, so it may be called only once IsInView has returned true. The order of the
// tests in WatchSky and WatchBursts sees to that.
float DistanceFromView(Vec3 point) {
    return Distance(Camera::Main()->Object().Position(), point);
}

} // namespace

// The handler captures this very object and only queues the shell. Whose it is, and whether it
// still flies, is settled in the next Witness.
Chronicle::Chronicle() {
    // Looking through the scenes for what flies costs more than the rest of the chronicle.
    Projectile::OnAnyLaunched.Add(this,
                                  [this](Projectile* shell) { _launched.emplace_back(shell); });
}

void Chronicle::Witness() {
    // Emptied first, because Meet resets the whole object and would lose the shells launched in
    // this frame. Without a player they are dropped, so the queue does not grow.
    const std::vector<Ref<Projectile>> launched = std::exchange(_launched, {});
    Unit* const player = Unit::DevicePlayerUnit();
    if (!player) return;
    if (player != _player.Get()) Meet(*player);
    // Has to come before Sort, which labels each of the player's shells with the target name that
    // WatchGun has just renewed.
    WatchGun();
    Sort(launched);
    WatchShells();
    WatchSky();
    WatchBursts();
}

// Starts afresh for another player's unit. All that was remembered goes, the found and hit times
// included, so events told once can be told again. The reset must come first, or it would wipe the
// references set below.
void Chronicle::Meet(Unit& player) {
    *this = {};
    _player = &player;
    _gunner = player.FindBelow<Gunner>();
    for (Gun* const gun : player.FindAllBelow<Gun>()) {
        // Takes only a gun whose class is exactly Gun, not one derived from it. If several match,
        // the last one stays; if none does, no shot is told.
        if (typeid(*gun) == typeid(Gun)) _gun = gun;
    }
}

void Chronicle::WatchGun() {
    if (_gunner && _gunner->EngagedTarget()) {
        const ITarget& target = *_gunner->EngagedTarget();
        // Targets are told apart by name, so a switch between two of the same name writes no line.
        // When the gunner has no target the last name stays, and a shot fired then is still told
        // with it.
        if (target.TargetObject().Name() != _engaged) {
            _engaged = target.TargetObject().Name();
            Log::Info("Chronicle: the gunner is on {} ({})", _engaged,
                      Lowered(EnumName(target.Classification())));
        }
    }
    if (!_gun) return;
    const bool isLoaded = _gun->LoadedMunition() != MunitionType::None;
    // A shot is seen as the change from loaded to empty between two frames. After a reset the gun
    // counts as empty, so one that starts out empty tells nothing.
    if (_wasLoaded && !isLoaded) Log::Info("Chronicle: the gun fires at {}", _engaged);
    _wasLoaded = isLoaded;
}

void Chronicle::Sort(const std::vector<Ref<Projectile>>& launched) {
    for (const Ref<Projectile>& shell : launched) {
        // A shell that was launched and came down between two frames is dropped here, and no line
        // tells where it struck.
        if (!shell || !shell->IsInFlight()) continue;
        if (_gun && shell->SourceGun() == _gun.Get()) {
            // The name is stored with the shell, so it stays right if the gunner changes target
            // while the shell is in the air.
            _shells.emplace_back(shell, _engaged);
        } else if (!_hasSeenBurst && shell->ExplosionRadius() > 0.0f) {
            _othersShells.emplace_back(shell);
        }
    }
}

void Chronicle::WatchShells() {
    // The predicate also writes the log. It is asked once for each shell, so each gets a single
    // line as it leaves the list.
    std::erase_if(_shells, [](const auto& known) {
        const auto& [shell, aim] = known;
        if (shell && shell->IsInFlight()) return false;
        // A shell that has stopped flying but is still active lies where it struck. One that is
        // gone or inactive has no such place to look at.
        if (shell && shell->Object().IsActiveInHierarchy()) {
            Log::Info("Chronicle: the shell fired at {} strikes {}", aim,
                      StruckName(shell->Object().Position()));
        } else {
            Log::Info("Chronicle: the shell fired at {} flies on out of sight", aim);
        }
        return true;
    });
}

void Chronicle::WatchSky() {
    std::erase_if(_planesSeen, [](const Ref<Airplane>& plane) {
        return !plane || !plane->Object().IsActiveInHierarchy();
    });
    const auto* const manifest = Services::Find<UnitManifest>();
    if (!manifest) return;
    for (Airplane* const plane : manifest->Airplanes()) {
        const Vec3 position = plane->Object().Position();
        // A plane that fails a test is not remembered, so one in the picture at 500 m is told
        // later if it comes within 400 m.
        if (!plane->Object().IsActiveInHierarchy() || !IsInView(position) ||
            DistanceFromView(position) > PlaneSightDistance ||
            std::ranges::find(_planesSeen, plane, &Ref<Airplane>::Get) != _planesSeen.end()) {
            continue;
        }
        _planesSeen.emplace_back(plane);
        Log::Info("Chronicle: a plane flies by in sight, {:.0f} m off", DistanceFromView(position));
    }
}

void Chronicle::WatchBursts() {
    if (_hasSeenBurst) return;
    for (const Ref<Projectile>& shell : _othersShells) {
        if (!shell || shell->IsInFlight() || !shell->Object().IsActiveInHierarchy()) continue;
        const Vec3 burst = shell->Object().Position() + Vec3(0.0f, BurstHeight, 0.0f);
        if (!IsInView(burst)) continue;
        _hasSeenBurst = true;
        Log::Info("Chronicle: a shell bursts in sight, {:.0f} m off", DistanceFromView(burst));
        break;
    }
    // Shells that have come down leave the list after one look. A burst out of view is therefore
    // not told if the player turns to it later.
    std::erase_if(_othersShells,
                  [](const Ref<Projectile>& shell) { return !shell || !shell->IsInFlight(); });
}

// Needs a player. If no group stands above him, only his own unit counts as the platoon.
bool Chronicle::IsOfPlatoon(const Unit& unit) const {
    const auto* const platoon = _player->FindAbove<UnitGroup>();
    return &unit == _player.Get() || (platoon && unit.FindAbove<UnitGroup>() == platoon);
}

void Chronicle::Survey() {
    if (!_player) return;
    WatchFlags();
    WatchBoats();
    WatchEnemies();
}

void Chronicle::WatchFlags() {
    const std::vector<VictoryFlag*>& flags = VictoryFlag::Instances();
    // Holders are matched to flags by index, so this relies on the flags keeping their order. New
    // entries start at -1, as not yet held.
    _flagHolders.resize(flags.size(), -1);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const int holder = Holder(flags[i]->CurrentPossession());
        // While a flag is down its last holder stays remembered. From side 0 through -1 to side 1
        // writes one line, and from 0 through -1 back to 0 writes none.
        if (holder < 0 || holder == _flagHolders[i]) continue;
        // The first holder is only noted, since no side has lost the flag.
        if (_flagHolders[i] >= 0) {
            const float distance =
                Distance(Flat(_player->Object().Position()), Flat(flags[i]->Object().Position()));
            Log::Info("Chronicle: the flag of {} goes to side {}, {:.0f} m from the player's tank",
                      flags[i]->Object().Name(), holder, distance);
        }
        _flagHolders[i] = holder;
    }
}

void Chronicle::WatchBoats() {
    for (Embarkable* const boat : FindAllInScenes<Embarkable>()) {
        auto landing = std::ranges::find(_landings, boat,
                                         [](const Landing& known) { return known.boat.Get(); });
        if (landing == _landings.end()) {
            // Men and their number are noted when the boat is first seen. Those who board later do
            // not join the list.
            landing = _landings.insert(_landings.end(), {boat, boat->CarriedCount(), {}, false});
            for (Unit* const man : FindAllInScenes<Unit>()) {
                if (boat->IsCarrying(*man)) landing->men.emplace_back(man);
            }
        }
        // Told once the boat is empty, with the number from the first look: 12 men, then 5, then 0
        // gives one line with 12.
        if (landing->carried > 0 && boat->CarriedCount() == 0) {
            Log::Info("Chronicle: {} sets {} men ashore", boat->Object().Name(), landing->carried);
            landing->carried = 0;
        }
        // Waits until the men are off and stops once their leaving was told. The test for an empty
        // list also keeps the division below from dividing by zero.
        if (landing->carried > 0 || landing->isClear || landing->men.empty()) continue;
        float sum = 0.0f;
        for (const Ref<Unit>& man : landing->men) {
            if (man) sum += Distance(man->Object().Position(), boat->Object().Position());
        }
        if (sum / static_cast<float>(landing->men.size()) > ClearOfBoat) {
            landing->isClear = true;
            Log::Info("Chronicle: the men of {} are clear of it", boat->Object().Name());
        }
    }
}

void Chronicle::WatchEnemies() {
    const auto* const manifest = Services::Find<UnitManifest>();
    const bool isHit =
        std::ranges::any_of(_player->FindAllBelow<VehicleComponent>(),
                            [](const VehicleComponent* part) { return part->Health() < 1.0f; });
    if (isHit && !_hitTime) {
        // This is the time of the survey that noticed the damage, so it can trail the strike by
        // the gap between two surveys.
        _hitTime = Time::Now();
        Log::Info("Chronicle: the player's tank is hit");
    }
    for (Unit* const unit : FindAllInScenes<Unit>()) {
        if (unit->ForceIndex() == _player->ForceIndex() || unit->IsKnockedOut()) continue;
        const auto* const board = unit->FindBelow<Blackboard>();
        const auto* const target = board ? dynamic_cast<const Unit*>(board->Target.Get()) : nullptr;
        if (!_foundTime && target && IsOfPlatoon(*target)) {
            _foundTime = Time::Now();
            Log::Info("Chronicle: {} has {} of the player's platoon for a target",
                      unit->Object().Name(), target->Object().Name());
        }
        // The cheap tests come first, so lines of sight are looked for only for units that rush
        // and were not told before.
        if (unit->CurrentOrder() != Order::SecureObjectiveBullish || !manifest ||
            Length(Flat(unit->Velocity())) < Rushing ||
            std::ranges::find(_rushersSeen, unit, &Ref<Unit>::Get) != _rushersSeen.end()) {
            continue;
        }
        const auto seen =
            manifest->GetClosestInLineOfSight(unit->EnemyForceIndex(), unit->AimHigh().Position());
        // Past this check an enemy is in sight within range, and only then is the seen unit read.
        // A rusher that fails here is not remembered, so the next survey asks again.
        if (seen.distance > unit->PreferredEngagementRange()) continue;
        _rushersSeen.emplace_back(unit);
        Log::Info("Chronicle: {} comes on under fire, with {} in sight {:.0f} m off",
                  unit->Object().Name(), seen.unit->Object().Name(), seen.distance);
    }
}

} // namespace playtest
