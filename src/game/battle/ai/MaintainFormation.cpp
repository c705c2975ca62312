/*
 * Gives a follower a slot with its leader, works out where that slot will be, and reports whether
 * the unit has to move there. The base class does all of this, and the column, line and vee
 * classes supply only the slot's offset. The facing goes on the blackboard before the distance is
 * judged, so it is up to date even when the task fails because the unit may stand.
 */
#include "game/battle/ai/MaintainFormation.h"

#include "game/battle/Common.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float VehicleSpacing = 20.0f;
constexpr float InfantrySpacing = 7.0f;
constexpr float VehicleLookAheadSeconds = 5.0f;
constexpr float InfantryLookAheadSeconds = 1.0f;
constexpr float LineLead = 2.0f;

/// A follower moves until it is this near, and then stands until its place is `LeaveDistance` off.
constexpr float ArriveDistance = 1.0f;
constexpr float LeaveDistance = 5.0f;

} // namespace

void MaintainFormation::OnTaskEntered() {
    // An empty answer does not wipe out the leader remembered from an earlier entry.
    if (Unit* const leader = Self().FormationLeader()) _leader = leader;
}

TaskResult MaintainFormation::OnTaskTick() {
    if (!_leader) return TaskResult::Failure;
    if (!Self().FormationOrdinal()) {
        const std::optional<int> slot = FindClosestAvailableOrdinal();
        if (!slot) return TaskResult::Failure;
        // The leader has to record the slot with the unit here, because the ordinal is read back
        // from the unit below without another check.
        _leader->UseFormationMemberOrdinal(*slot, Self());
    }

    Board().TargetFacing = GetDesiredFacing();
    const Vec3 place = WithinReach(OnGround(GetDesiredPosition(*Self().FormationOrdinal())));
    const float distance = Length(Flat(place - Self().Object().Position()));
    // The limit depends on the last result, which stops the unit from starting and halting over
    // small shifts. Coming from 8 m it moves until 1 m, stands while the place drifts to 4 m, and
    // sets off again at 6 m.
    _hasReachedPosition = distance <= (_hasReachedPosition ? LeaveDistance : ArriveDistance);
    if (_hasReachedPosition) return TaskResult::Failure;

    Board().TargetPosition = place;
    return TaskResult::Success;
}

Vec3 MaintainFormation::GetDesiredPosition(int ordinal) const {
    const SceneObject& leader = _leader->Object();
    const float lookAhead = IsVehicleClass(_leader->Classification()) ? VehicleLookAheadSeconds
                                                                      : InfantryLookAheadSeconds;
    const Vec2 offset = SlotOffset(ordinal);
    // A vehicle leader at 6 m/s puts the place 30 m ahead of him before the slot's offset is
    // added. The offset turns with the leader.
    return leader.Position() + _leader->Velocity() * lookAhead +
           leader.DirectionToWorld({offset.x, 0.0f, offset.y});
}

Vec3 MaintainFormation::GetDesiredFacing() const {
    return _leader->Object().Forward();
}

/// A mover ignores a place far out in a lake, and would be left behind: it keeps to the shore.
Vec3 MaintainFormation::WithinReach(Vec3 place) const {
    if (NearestPassable(place, ISteerable::MaxDestinationOffset)) return place;
    const Vec3 leader = _leader->Object().Position();
    // The search reaches as far as the leader, so ground near him can be found. If there is none,
    // the place is returned unchanged.
    return NearestPassable(place, Distance(place, leader)).value_or(place);
}

std::optional<int> MaintainFormation::FindClosestAvailableOrdinal() const {
    const std::vector<int> ordinals = _leader->AvailableFormationOrdinals();
    // Taking the minimum of an empty range is undefined, so this test has to come first.
    if (ordinals.empty()) return std::nullopt;
    return std::ranges::min(ordinals, {}, [&](int ordinal) {
        return SqrDistance(GetDesiredPosition(ordinal), Self().Object().Position());
    });
}

float MaintainFormation::Spacing() const {
    // Spacing follows the follower's own class, while the look-ahead follows the leader's.
    return IsVehicleClass(Self().Classification()) ? VehicleSpacing : InfantrySpacing;
}

float MaintainFormation::WingOffset(int ordinal) const {
    // With 20 m spacing, ordinals 0, 1, 2 and 3 give -20, 30, -40 and 50 m.
    const float distance = Spacing() * (1.0f + 0.5f * static_cast<float>(ordinal));
    return ordinal % 2 == 0 ? -distance : distance;
}

Vec2 MaintainColumnFormation::SlotOffset(int ordinal) const {
    // Slots run forward, 7, 14 and 21 m for infantry, so the leader brings up the rear.
    return {0.0f, Spacing() * static_cast<float>(ordinal + 1)};
}

Vec2 MaintainLineFormation::SlotOffset(int ordinal) const {
    return {WingOffset(ordinal), LineLead};
}

Vec2 MaintainVeeFormation::SlotOffset(int ordinal) const {
    // Equal steps sideways and forward open the vee at 45 degrees ahead of the leader: infantry
    // slot 0 is at (-7, 7), slot 1 at (10.5, 10.5).
    return {WingOffset(ordinal), std::abs(WingOffset(ordinal))};
}

} // namespace Zelkova
