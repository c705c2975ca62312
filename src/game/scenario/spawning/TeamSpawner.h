#pragma once

#include "engine/scene/Component.h"
#include "game/net/platoon/PlatoonUnit.h"

namespace Zelkova {

class UnitGroup;

/// Builds both platoons of a two-player match, at the first two `UnitGroup`s on or below it. Both
/// clients make the same units in the same order, which gives each the same network id on both.
class TeamSpawner : public engine::Component {
public:
    // The lobby sets these before the scene loads.

    /// Above 0.5, the master client's platoon takes the second anchor.
    static float SpawnLocationRandomizer();
    static void SetSpawnLocationRandomizer(float randomizer);
    static const PlatoonUnits& MasterClientUnits();
    static void SetMasterClientUnits(PlatoonUnits units);
    static const PlatoonUnits& SlaveClientUnits();
    static void SetSlaveClientUnits(PlatoonUnits units);

    /// Abreast, from the group's position to its right.
    void SpawnPlatoon(const UnitGroup& unitGroup, bool isDevicePlayerPlatoon,
                      const PlatoonUnits& units);
    /// A soldier who is not yet a member of a group becomes a squad of five.
    void SpawnUnit(const UnitGroup& unitGroup, const PlatoonUnitPtr& unitDef,
                   bool isDevicePlayerPlatoon, engine::Vec3 pos, bool isGroupMember);

private:
    void OnCreated() override;

    bool IsRiddenByDevicePlayer(const PlatoonUnitPtr& unitDef) const;
    void FormSquad(engine::SceneObject& firstSoldier, const PlatoonUnitPtr& unitDef,
                   bool isDevicePlayerPlatoon);

    int _numPlatoonsSpawned = 0;
    std::uint8_t _nextNetworkId = 1;
    bool _hasSpawnedDevicePlayer = false;
};

} // namespace Zelkova
