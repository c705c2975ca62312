/*
 * Keeps a platoon's quantities and remaining points in step. Adding and removing both check their
 * condition first, then go through ChangeQuantity, which alone alters the two and raises the
 * signal.
 */
#include "game/net/platoon/Platoon.h"

#include "engine/scene/Services.h"
#include "game/net/platoon/MultiplayerPreferences.h"
#include "game/net/platoon/MultiplayerUnitRepository.h"

namespace Zelkova {

Platoon::Platoon(int purchasePointsBudget)
    : IsValidationEnabled(true), _purchasePointsRemaining(purchasePointsBudget) {}

bool Platoon::CanAffordUnit(const PlatoonUnitPtr& unit) const {
    return unit->Cost() <= _purchasePointsRemaining;
}

int Platoon::GetQuantity(const PlatoonUnitPtr& unit) const {
    // Types are matched by pointer, so two assets with equal ids would be counted apart.
    const auto entry = std::ranges::find(_unitQuantities, unit, &Entry::unit);
    return entry == _unitQuantities.end() ? 0 : entry->quantity;
}

PlatoonUnits Platoon::AllUnits() const {
    PlatoonUnits units;
    for (const auto& [unit, quantity] : _unitQuantities) {
        std::fill_n(std::back_inserter(units), quantity, unit);
    }
    return units;
}

void Platoon::AddUnit(const PlatoonUnitPtr& unit) {
    // With validation off the points may drop below zero: a default platoon starts at 0, and
    // adding a unit that costs 30 leaves -30.
    if (!IsValidationEnabled || CanAffordUnit(unit)) ChangeQuantity(unit, 1);
}

void Platoon::RemoveUnit(const PlatoonUnitPtr& unit) {
    if (!IsValidationEnabled || GetQuantity(unit) > 0) ChangeQuantity(unit, -1);
}

void Platoon::Embark(const PlatoonUnitPtr& unit) {
    if (GetQuantity(unit) > 0) _embarkedUnit = unit;
}

bool Platoon::ContainsEmbarkableUnit() const {
    const auto* const catalogue = engine::Services::Find<MultiplayerUnitRepository>();
    if (!catalogue) return false;
    return std::ranges::any_of(catalogue->GetUnitsForForce(MultiplayerPreferences::ForceIndex()),
                               [this](const PlatoonUnitPtr& unit) {
                                   return unit->DevicePlayerUnitTemplate() && GetQuantity(unit) > 0;
                               });
}

void Platoon::ChangeQuantity(const PlatoonUnitPtr& unit, int change) {
    auto entry = std::ranges::find(_unitQuantities, unit, &Entry::unit);
    // Entries are not erased at quantity 0, so a type bought again keeps its old place in
    // AllUnits.
    if (entry == _unitQuantities.end()) entry = _unitQuantities.insert(entry, {unit});
    entry->quantity += change;
    // A removal refunds the cost: with a change of -1 and a cost of 30, 70 points become 100.
    _purchasePointsRemaining -= change * unit->Cost();
    OnPlatoonChanged.Raise();
}

} // namespace Zelkova
