/*
 * Keeps a record of each unit aboard and sets the unit's position from the carrier's in every late
 * frame. Embarking switches off the agent and the running behaviour trees and notes them in the
 * record; disembarking switches the noted ones on again. Units come aboard through `Embark`, which
 * the first frame calls for the starting group.
 */
#include "game/battle/support/Embarkable.h"

#include "engine/behavior/BehaviorTree.h"
#include "engine/navigation/NavigationAgent.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitGroup.h"

namespace Zelkova {

using namespace engine;

void Embarkable::Describe(TypeBuilder<Embarkable>& type) {
    type.Setting("_startEmbarked", &Embarkable::_startEmbarked);
}

void Embarkable::OnFirstFrame() {
    if (!_startEmbarked) return;
    for (Unit* const unit : _startEmbarked->FindAllBelow<Unit>()) {
        Embark(*unit);
    }
}

void Embarkable::OnLateFrame() {
    for (const Embarkment& embarkment : _embarkments) {
        if (embarkment.unit)
            embarkment.unit->Object().SetPosition(Object().Position() +
                                                  embarkment.embarkedPosition);
    }
}

void Embarkable::Embark(Unit& unit) {
    auto* const agent = unit.Find<NavigationAgent>();
    // The reference points into the vector and holds only until the next `emplace_back`, so
    // nothing below may embark another unit while it is in use.
    Embarkment& embarkment =
        _embarkments.emplace_back(&unit, unit.Object().Position() - Object().Position(), agent);
    if (agent) agent->SetEnabled(false);
    // A man who went on thinking would walk and turn his agent on again, for places in the water.
    for (BehaviorTree* const tree : unit.FindAllBelow<BehaviorTree>()) {
        // A tree that was already off is not recorded, so `Disembark` does not wake what something
        // else had put to sleep.
        if (!tree->IsEnabled()) continue;
        tree->SetEnabled(false);
        embarkment.trees.emplace_back(tree);
    }
}

void Embarkable::Disembark(const Embarkment& embarkment) {
    // One who fell on the way in stays where he lies.
    if (!embarkment.unit || embarkment.unit->IsKnockedOut()) return;
    for (const Ref<BehaviorTree>& tree : embarkment.trees) {
        if (tree) tree->SetEnabled(true);
    }
    if (!embarkment.agent) return;
    embarkment.agent->SetEnabled(true);
    // The unit was moved while its agent was off, so the agent, once enabled, has to be set to
    // where the unit now stands.
    embarkment.agent->Warp(embarkment.unit->Object().Position());
}

void Embarkable::Disembark(const Unit& unit) {
    const auto found = std::ranges::find_if(
        _embarkments, [&](const Embarkment& embarkment) { return embarkment.unit == &unit; });
    if (found == _embarkments.end()) return;
    Disembark(*found);
    _embarkments.erase(found);
}

bool Embarkable::IsCarrying(const Unit& unit) const {
    return std::ranges::any_of(
        _embarkments, [&](const Embarkment& embarkment) { return embarkment.unit == &unit; });
}

void Embarkable::DisembarkAll() {
    // The list is emptied before the first unit is let go, so `IsCarrying` is false for all of
    // them from then on and a second call does nothing.
    for (const Embarkment& embarkment : std::exchange(_embarkments, {})) {
        Disembark(embarkment);
    }
}

} // namespace Zelkova
