#pragma once

#include "engine/scene/Signal.h"
#include "engine/scene/reflection/Reflected.h"
#include "game/net/platoon/PlatoonUnit.h"

namespace Zelkova {

/// What one player takes into a two-player match: so many units of each type, and the type ridden.
class Platoon : public engine::Reflected {
public:
    /// Without a budget and without validation, for a platoon that the other client sent.
    Platoon() = default;
    explicit Platoon(int purchasePointsBudget);

    int PurchasePointsRemaining() const { return _purchasePointsRemaining; }
    bool CanAffordUnit(const PlatoonUnitPtr& unit) const;
    int GetQuantity(const PlatoonUnitPtr& unit) const;
    /// Each type as often as it was bought, in the order in which the types were first added.
    PlatoonUnits AllUnits() const;

    void AddUnit(const PlatoonUnitPtr& unit);
    void RemoveUnit(const PlatoonUnitPtr& unit);

    /// It stays chosen even when its quantity falls to 0.
    const PlatoonUnitPtr& EmbarkedUnit() const { return _embarkedUnit; }
    /// Ignored for a type that the platoon has none of.
    void Embark(const PlatoonUnitPtr& unit);
    /// Whether it holds a type of the player's chosen force that can be ridden.
    bool ContainsEmbarkableUnit() const;

    /// Refuses what cannot be afforded and the removal of what is not there.
    bool IsValidationEnabled = false;
    engine::Signal<> OnPlatoonChanged;

private:
    struct Entry {
        PlatoonUnitPtr unit;
        int quantity = 0;
    };

    void ChangeQuantity(const PlatoonUnitPtr& unit, int change);

    int _purchasePointsRemaining = 0;
    std::vector<Entry> _unitQuantities;
    PlatoonUnitPtr _embarkedUnit;
};

} // namespace Zelkova
