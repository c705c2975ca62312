/*
 * Settles on one active victory location and keeps a nearby spot as the target position, looking
 * for another spot at most once every five seconds.
 */
#include "game/battle/ai/ChooseVictoryLocation.h"

#include "game/scenario/VictoryLocation.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float SecondsBetweenDecisions = 5.0f;

} // namespace

TaskResult ChooseVictoryLocation::OnTaskTick() {
    if (!_chosenVictoryLocation) {
        // The loop runs to the end, so the last active location wins. The choice then holds for as
        // long as that location exists.
        for (VictoryLocation* const location : VictoryLocation::Instances()) {
            if (location->IsActiveAndEnabled()) _chosenVictoryLocation = location;
        }
    }
    if (!_chosenVictoryLocation) return TaskResult::Failure;

    Board().TargetPosition = FindVictoryDestination();
    return TaskResult::Success;
}

Vec3 ChooseVictoryLocation::FindVictoryDestination() {
    // While the clock is still at 5 seconds or less, no decision is made and the result is zero,
    // which MoveToward takes as no destination.
    if (Time::Now() - _previousFoundVictoryLocationTime > SecondsBetweenDecisions) {
        _previousFoundVictoryLocationTime = Time::Now();
        if (IsZero(_foundVictoryDestination) ||
            Self().IsPositionOccupiedByFriendlies(_foundVictoryDestination)) {
            _foundVictoryDestination =
                Self().FindOnoccupiedPosition(_chosenVictoryLocation->Object().Position());
        }
    }
    return _foundVictoryDestination;
}

} // namespace Zelkova
