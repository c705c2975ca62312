/*
 * Keeps the registered units and aircraft in order of registration and answers searches over them.
 * The searches for a closest unit differ only in their Search values and filter; FindClosest does
 * the work, ranking by distance first and casting rays only down that ranking until a unit is
 * accepted. VehicleInLineOfSight walks the list by itself, because any vehicle will do and no
 * ranking is needed. All FindClosest calls share one scratch list, so a filter must not start
 * another such search, and two threads must not search at once.
 */
#include "game/battle/units/UnitManifest.h"

#include "engine/scene/Services.h"
#include "game/battle/Common.h"
#include "game/battle/support/Airplane.h"
#include "game/battle/units/Raycaster.h"
#include "game/battle/units/Unit.h"

#include <ranges>

namespace Zelkova {

using namespace engine;

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    // A second registration changes nothing, so the item keeps its earlier place, which decides
    // ties.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

bool IsVehicle(const Unit& unit) {
    return IsVehicleClass(unit.Classification());
}

bool IsInArc(const Unit& unit, Vec3 from, Vec3 dir, float maxArc) {
    // The limit applies to either side of the direction, so 30 covers a cone 60 degrees wide. The
    // angle is taken to the unit's root even when the search ranks by an aim point.
    return Angle(dir, unit.Object().Position() - from) <= maxArc;
}

} // namespace

void UnitManifest::OnCreated() {
    Services::Register(this);
}

void UnitManifest::OnFirstFrame() {
    // Looked up later than this object's own registration in OnCreated, so a raycaster that
    // registers at its creation can be found whichever of the two came first.
    _raycaster = Services::Find<Raycaster>();
}

void UnitManifest::Register(Unit& unit) {
    AddOnce(_units, unit);
}

void UnitManifest::Unregister(const Unit& unit) {
    std::erase(_units, &unit);
}

void UnitManifest::Register(Airplane& airplane) {
    AddOnce(_planes, airplane);
}

void UnitManifest::Unregister(const Airplane& airplane) {
    std::erase(_planes, &airplane);
}

std::vector<Airplane*> UnitManifest::Airplanes() const {
    return Existing(_planes);
}

std::vector<Unit*> UnitManifest::GetUnits(int forceIndex) const {
    std::vector<Unit*> units = Existing(_units);
    std::erase_if(units, [&](const Unit* unit) { return unit->ForceIndex() != forceIndex; });
    return units;
}

int UnitManifest::GetNumUnits(int forceIndex) const {
    // Counts in the list itself, without the copy that GetUnits makes, so it has to pass over
    // empty references on its own.
    return static_cast<int>(std::ranges::count_if(
        _units, [&](const Unit* unit) { return unit && unit->ForceIndex() == forceIndex; }));
}

bool UnitManifest::IsInSight(Vec3 from, Vec3 to) const {
    // Without a raycaster nothing counts as seen, and every search that needs sight comes back
    // empty.
    return _raycaster && _raycaster->IsInSight(from, to);
}

const SceneObject& UnitManifest::Mark(const Unit& unit, Point point) {
    switch (point) {
    case Point::AimHigh: return unit.AimHigh();
    case Point::AimCenter: return unit.AimCenter();
    case Point::Root: break;
    }
    return unit.Object();
}

template <class Filter>
UnitManifest::Found UnitManifest::FindClosest(const Search& search, Filter isCandidate) const {
    _ranked.clear();
    for (Unit* const unit : _units) {
        if (!unit || unit->ForceIndex() != search.forceIndex || !isCandidate(*unit)) continue;

        const Vec3 position = Mark(*unit, search.point).Position();
        const float distance = Distance(search.from, position);
        // With a factor of 0.5, a vehicle at 80 ranks as 40 and beats infantry at 60, yet the
        // distance returned is 80.
        const float rank = IsVehicle(*unit) ? distance * search.vehicleDistanceFactor : distance;
        // The second distance is worked out only when a finite range will be compared with it.
        // With an infinite range the ranking distance stands in.
        const float reach = search.rangePoint && std::isfinite(search.range)
                                ? Distance(search.from, Mark(*unit, *search.rangePoint).Position())
                                : distance;
        // Also drops a rank that is infinite or not a number; the latter would break the ordering
        // that the sort depends on.
        if (rank < std::numeric_limits<float>::max()) {
            _ranked.push_back({unit, position, distance, rank, reach, distance});
        }
    }
    // The ray is the dear part, so the candidates get theirs from the best rank down, and the
    // first one seen wins. A stable sort keeps the earlier registered of two equals first.
    std::ranges::stable_sort(_ranked, {}, &Candidate::rank);
    // Runs from the worst rank to the best and carries the least reach along. Reaches of 70, 30
    // and 90 in rank order become 30, 30 and 90. With a range of 50 the loop below then stops
    // before the third, but not before the first, because the second is still in range. If the
    // first is seen it is returned despite its 70, so a result is no proof of being within range.
    float nearestFromHere = std::numeric_limits<float>::infinity();
    for (Candidate& candidate : std::views::reverse(_ranked)) {
        nearestFromHere = std::min(nearestFromHere, candidate.reach);
        candidate.nearestFromHere = nearestFromHere;
    }
    for (const Candidate& candidate : _ranked) {
        // Whatever is left would be found out of range, which is as good as nothing.
        if (candidate.nearestFromHere > search.range) break;
        if (search.needsSight && !IsInSight(search.from, candidate.position)) continue;
        return {candidate.unit, candidate.distance};
    }
    return {};
}

Unit* UnitManifest::GetClosest(int forceIndex, Vec3 from) const {
    return FindClosest({forceIndex, from, Point::Root}, [](const Unit&) { return true; }).unit;
}

Unit* UnitManifest::GetClosestInArc(int forceIndex, Vec3 from, Vec3 dir, float maxArc) const {
    const auto isCandidate = [&](const Unit& unit) { return IsInArc(unit, from, dir, maxArc); };
    return FindClosest({forceIndex, from, Point::Root}, isCandidate).unit;
}

UnitManifest::Found UnitManifest::GetClosestVehicle(int forceIndex, Vec3 from) const {
    return FindClosest({forceIndex, from, Point::AimHigh}, IsVehicle);
}

UnitManifest::Found UnitManifest::GetClosestInLineOfSight(int forceIndex, Vec3 from,
                                                          bool vehiclesOnly,
                                                          float vehicleDistanceFactor,
                                                          float range) const {
    return FindClosest({forceIndex, from, Point::AimHigh, true, vehicleDistanceFactor, range},
                       [&](const Unit& unit) { return !vehiclesOnly || IsVehicle(unit); });
}

UnitManifest::Found UnitManifest::GetClosestUnfortifiedInLineOfSight(int forceIndex, Vec3 from,
                                                                     float vehicleDistanceFactor,
                                                                     float range) const {
    // Vehicles are not filtered out here; the factor only shifts their rank.
    return FindClosest({forceIndex, from, Point::AimHigh, true, vehicleDistanceFactor, range},
                       [](const Unit& unit) { return !unit.IsFortified(); });
}

Unit* UnitManifest::GetClosestInArcWithLineOfFire(int forceIndex, Vec3 from, Vec3 dir, float maxArc,
                                                  bool excludeTanks, float rootRange) const {
    const auto isCandidate = [&](const Unit& unit) {
        if (excludeTanks && unit.Classification() == TargetClassification::Tank) return false;
        return IsInArc(unit, from, dir, maxArc);
    };
    // Rank and ray use the centre aim point, while the last value has the range measured to the
    // root.
    return FindClosest({forceIndex, from, Point::AimCenter, true, 1.0f, rootRange, Point::Root},
                       isCandidate)
        .unit;
}

Unit* UnitManifest::VehicleInLineOfSight(int forceIndex, Vec3 from, float maxDistance,
                                         const Unit* likely) const {
    const auto sees = [&](const Unit* unit) {
        if (!unit || unit->ForceIndex() != forceIndex || !IsVehicle(*unit)) return false;
        const Vec3 top = unit->AimHigh().Position();
        // The distance is tested first, so no ray is spent on a vehicle that is too far away.
        return Distance(from, top) <= maxDistance && IsInSight(from, top);
    };
    // The hint is only compared with the list and not followed, so a unit that has since been
    // unregistered is not asked. A null hint matches nothing but empty references, which the check
    // turns down.
    for (Unit* const unit : _units) {
        if (unit == likely && sees(unit)) return unit;
    }
    // Leaves out the hinted unit, whose ray has already failed. The first match in order of
    // registration wins, not the nearest.
    for (Unit* const unit : _units) {
        if (unit != likely && sees(unit)) return unit;
    }
    return nullptr;
}

} // namespace Zelkova
