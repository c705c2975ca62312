#pragma once

#include "engine/scene/Component.h"
#include "game/net/platoon/PlatoonUnit.h"

namespace Zelkova {

/// The catalogue of the unit types that can be bought; a service of the home scene.
class MultiplayerUnitRepository : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MultiplayerUnitRepository>& type);

    const PlatoonUnits& Units() const { return _units; }
    PlatoonUnits GetUnitsForForce(int forceIndex) const;
    /// Of two types with one id, the later.
    PlatoonUnitPtr Get(std::uint8_t uniqueId) const { return _unitsByUniqueId[uniqueId]; }

private:
    void OnCreated() override;

    PlatoonUnits _units;
    std::array<PlatoonUnitPtr, 256> _unitsByUniqueId;
};

} // namespace Zelkova
