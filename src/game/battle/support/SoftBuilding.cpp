/*
 * Swaps the intact look for the collapsed one when a vehicle's collider enters the building's own
 * trigger volume or that of a piece below it.
 */
#include "game/battle/support/SoftBuilding.h"

#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/shell/LayerManager.h"

namespace Zelkova {

using namespace engine;

void SoftBuilding::Describe(TypeBuilder<SoftBuilding>& type) {
    type.Setting("_intact", &SoftBuilding::_intact)
        .Setting("_collapsed", &SoftBuilding::_collapsed);
}

void SoftBuilding::Hydrate(Component& placeholder, SceneObject* intact, SceneObject* collapsed) {
    placeholder.Object().SetLayer(LayerManager::LayerSoftBuildings);
    auto& building = placeholder.Object().Add<SoftBuilding>();
    building._intact = intact;
    building._collapsed = collapsed;
    // Removes the component alone, and last: its object now bears the building and is reached
    // through it until here.
    Destroy(placeholder);
}

// Sets both looks outright, so it does no harm when several volumes report the same vehicle.
void SoftBuilding::Collapse() {
    if (_intact) _intact->SetActive(false);
    if (_collapsed) _collapsed->SetActive(true);
}

void SoftBuilding::OnOverlapBegin(Collider& other) {
    if (Vehicle::OwnerOf(other)) Collapse();
}

void SoftBuildingPiece::OnOverlapBegin(Collider& other) {
    auto* const building = FindAbove<SoftBuilding>();
    if (building && Vehicle::OwnerOf(other)) building->Collapse();
}

} // namespace Zelkova
