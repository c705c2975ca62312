/*
 * Enters the battle's classes in the engine's type registry, in batches that follow the units,
 * vehicles, weapons, ai and support folders. The function keeps no state and does nothing but
 * these calls, so a class that content names needs both its header among the includes and its name
 * in a batch. Shared bases such as SteeringTask and IsOrder are left out.
 */
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/battle/ai/BasicActions.h"
#include "game/battle/ai/BehaviorTreeScheduler.h"
#include "game/battle/ai/Blackboard.h"
#include "game/battle/ai/CheckCloseAssault.h"
#include "game/battle/ai/CheckEvade.h"
#include "game/battle/ai/ChooseVictoryLocation.h"
#include "game/battle/ai/MaintainFormation.h"
#include "game/battle/ai/OrderConditions.h"
#include "game/battle/ai/SpottingTasks.h"
#include "game/battle/support/AAGun.h"
#include "game/battle/support/AirSupport.h"
#include "game/battle/support/Airplane.h"
#include "game/battle/support/Embarkable.h"
#include "game/battle/support/FireMission.h"
#include "game/battle/support/LandingBoat.h"
#include "game/battle/support/SoftBuilding.h"
#include "game/battle/units/AmbushTrigger.h"
#include "game/battle/units/Building.h"
#include "game/battle/units/Raycaster.h"
#include "game/battle/units/Selector.h"
#include "game/battle/units/Soldier.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitGroup.h"
#include "game/battle/units/UnitManifest.h"
#include "game/battle/vehicles/Armor.h"
#include "game/battle/vehicles/Commander.h"
#include "game/battle/vehicles/Driver.h"
#include "game/battle/vehicles/Engine.h"
#include "game/battle/vehicles/Gunner.h"
#include "game/battle/vehicles/Loader.h"
#include "game/battle/vehicles/Turret.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/battle/vehicles/VehicleEffects.h"
#include "game/battle/weapons/AutonomousGun.h"
#include "game/battle/weapons/Gun.h"
#include "game/battle/weapons/GunCarriage.h"
#include "game/battle/weapons/Projectile.h"
#include "game/battle/weapons/ZipByManager.h"

namespace Zelkova {

void RegisterBattleTypes(engine::TypeRegistry& types) {
    types.Add<AmbushTrigger, Building, Raycaster, Selector, Soldier, Unit, UnitGroup,
              UnitManifest>();

    // BurnedHandler, EngineSmokeEmitter, VehicleWaterSpray and WheelObserver have no header of
    // their own name in the include list. They come in through another one, so removing an include
    // that looks unneeded can break this call.
    types.Add<Armor, BurnedHandler, Commander, Driver, Engine, EngineSmokeEmitter, Gunner, Loader,
              Turret, Vehicle, VehicleWaterSpray, WheelObserver>();

    types.Add<AutonomousGun, Gun, GunCarriage, GunCarriageBreach, Projectile, ZipByManager>();

    types.Add<BehaviorTreeScheduler, Blackboard>();
    // The named subclasses are listed rather than the IsOrder instantiations they derive from, so
    // each order test goes in under a plain class name.
    types.Add<IsAmbushOrder, IsFormationColumnOrder, IsFormationLineOrder, IsFormationVeeOrder,
              IsHoldPositionOrder, IsHuntOrder, IsMoveToOrder, IsSecureObjectiveOrder>();
    // MaintainFormation itself cannot stand here: its SlotOffset is pure virtual, so only the
    // column, line and vee classes can be created.
    types
        .Add<CheckCloseAssault, CheckEvade, CheckSpotAnyEnemy, CheckSpotEnemy,
             ChooseVictoryLocation, EnemyKnown, FaceDirection, FaceTarget, MaintainColumnFormation,
             MaintainLineFormation, MaintainVeeFormation, MoveToward, ShootTarget, WaitForAmbush>();

    types.Add<AAGun, Airplane, AirSupport, Embarkable, FireMission, HollowProjectile, LandingBoat,
              SoftBuilding, SoftBuildingPiece>();
}

} // namespace Zelkova
