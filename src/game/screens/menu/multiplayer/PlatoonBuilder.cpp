/*
 * Leads the player from choosing a force, through buying units, to picking a vehicle and opening
 * the lobby. The screens do not pass the platoon along: `SelectForce` has `MultiplayerPreferences`
 * create it, and the others fetch it from there when they are activated. Screens and rows that
 * show a platoon subscribe to it through `Follow`, so a purchase in one row also refreshes the
 * points left and the other rows.
 */
#include "game/screens/menu/multiplayer/PlatoonBuilder.h"

#include "engine/core/Log.h"
#include "engine/render/assets/Texture.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/net/platoon/MultiplayerPreferences.h"
#include "game/net/platoon/MultiplayerUnitRepository.h"
#include "game/screens/menu/multiplayer/LobbyViewModel.h"

namespace Zelkova {

using namespace engine;

namespace {

// The budget that each new platoon is created with.
constexpr int PurchasePoints = 100;

// Returns a list of its own, so callers may filter it. It is empty if there is no repository.
PlatoonUnits UnitsOfChosenForce() {
    const auto* const catalogue = Services::Find<MultiplayerUnitRepository>();
    return catalogue ? catalogue->GetUnitsForForce(MultiplayerPreferences::ForceIndex())
                     : PlatoonUnits();
}

/// Makes `followed` the given platoon, and moves the owner's subscription along.
template <class Owner>
void Follow(std::shared_ptr<Platoon>& followed, std::shared_ptr<Platoon> platoon, Owner* owner,
            void (Owner::*handler)()) {
    // Must come before the pointer is replaced, or the old platoon would go on calling this owner.
    // Following the same platoon again removes and adds the handler, which leaves one subscription
    // and not two.
    if (followed) followed->OnPlatoonChanged.RemoveAll(owner);
    followed = std::move(platoon);
    if (followed) followed->OnPlatoonChanged.Add(owner, handler);
}

} // namespace

void PlatoonUnitViewModel::Describe(TypeBuilder<PlatoonUnitViewModel>& type) {
    using Row = PlatoonUnitViewModel;
    type.Extends<ViewModel>()
        .Property("UnitName", &Row::UnitName)
        .Property("Cost", &Row::Cost)
        .Property("Thumbnail", &Row::Thumbnail)
        .Property("Firepower", &Row::Firepower, &Row::IgnoreRating)
        .Property("Armor", &Row::Armor, &Row::IgnoreRating)
        .Property("Speed", &Row::Speed, &Row::IgnoreRating)
        .Property("Quantity", &Row::Quantity)
        .Property("CanAdd", &Row::CanAdd)
        .Property("CanRemove", &Row::CanRemove)
        .Property("ShowDetails", &Row::ShowDetails)
        .Property("Platoon", &Row::GetPlatoon, &Row::SetPlatoon)
        .Method("Add", &Row::Add)
        .Method("Remove", &Row::Remove)
        .Method("Embark", &Row::Embark);
}

void PlatoonUnitViewModel::SetData(const Value& data) {
    ViewModel::SetData(data);
    // The platoon is fetched along with the unit, since the quantity and the two buttons depend on
    // both. The refresh waits until both are in place.
    SetPlatoon(MultiplayerPreferences::Platoon());
    _unit = data.AsShared<PlatoonUnit>();
    RaiseAllPropertiesChanged();
}

void PlatoonUnitViewModel::Add() {
    // Nothing is announced here. The row is refreshed through `HandlePlatoonChanged` when the
    // platoon reports the change.
    if (_platoon && _unit) _platoon->AddUnit(_unit);
}

void PlatoonUnitViewModel::Remove() {
    if (_platoon && _unit) _platoon->RemoveUnit(_unit);
}

void PlatoonUnitViewModel::Embark() {
    if (!_platoon || !_unit) return;
    Log::Info("Embarking on {}", _unit->ToString());
    // The choice is recorded before the message goes up, because `SelectVehicleViewModel` answers
    // it by opening the lobby, which sends the platoon to the opponent.
    _platoon->Embark(_unit);
    SendByNameUpward(Object(), "StartNetworkGame");
}

void PlatoonUnitViewModel::OnActivated() {
    ViewModel::OnActivated();
    SetShowDetails(false);
    // Choosing a force creates a new platoon, so a row that is shown again may still be following
    // the old one.
    SetPlatoon(MultiplayerPreferences::Platoon());
}

void PlatoonUnitViewModel::SetShowDetails(bool showDetails) {
    _showDetails = showDetails;
    RaisePropertyChanged("ShowDetails");
}

void PlatoonUnitViewModel::SetPlatoon(std::shared_ptr<Platoon> platoon) {
    Follow(_platoon, std::move(platoon), this, &PlatoonUnitViewModel::HandlePlatoonChanged);
}

void PlatoonUnitViewModel::HandlePlatoonChanged() {
    for (const char* name : {"Quantity", "CanAdd", "CanRemove"}) {
        RaisePropertyChanged(name);
    }
}

void SelectVehicleViewModel::Describe(TypeBuilder<SelectVehicleViewModel>& type) {
    type.Extends<MenuScreen>()
        .Setting("_lobbyView", &SelectVehicleViewModel::_lobbyView)
        .Property("Units", &SelectVehicleViewModel::Units)
        .Method("StartNetworkGame", &SelectVehicleViewModel::StartNetworkGame);
}

// Keeps the units that the player owns and can crew himself. Of three units with templates and
// quantities 2, 0 and 1, the first and third remain; without a platoon the list is empty.
PlatoonUnits SelectVehicleViewModel::Units() const {
    const std::shared_ptr<Platoon> platoon = MultiplayerPreferences::Platoon();
    PlatoonUnits units = UnitsOfChosenForce();
    std::erase_if(units, [&](const PlatoonUnitPtr& unit) {
        return !unit->DevicePlayerUnitTemplate() || !platoon || platoon->GetQuantity(unit) <= 0;
    });
    return units;
}

void SelectVehicleViewModel::StartNetworkGame() {
    Open(_lobbyView);
}

void SelectVehicleViewModel::OnActivated() {
    MenuScreen::OnActivated();
    // The list is worked out on reading, so it has to be announced again after units were bought
    // or removed.
    RaisePropertyChanged("Units");
}

void CreatePlatoonViewModel::Describe(TypeBuilder<CreatePlatoonViewModel>& type) {
    type.Extends<MenuScreen>()
        .Setting("_selectVehicleView", &CreatePlatoonViewModel::_selectVehicleView)
        .Property("Units", &CreatePlatoonViewModel::Units)
        .Property("PurchasePointsRemaining", &CreatePlatoonViewModel::PurchasePointsRemaining)
        .Property("IsPlatoonValid", &CreatePlatoonViewModel::IsPlatoonValid)
        .Property("Platoon", &CreatePlatoonViewModel::GetPlatoon,
                  &CreatePlatoonViewModel::SetPlatoon)
        .Method("SelectVehicle", &CreatePlatoonViewModel::SelectVehicle);
}

PlatoonUnits CreatePlatoonViewModel::Units() const {
    return UnitsOfChosenForce();
}

void CreatePlatoonViewModel::OnActivated() {
    MenuScreen::OnActivated();
    // Followed before the refresh, so that the points and validity are read from the current
    // platoon.
    SetPlatoon(MultiplayerPreferences::Platoon());
    RaiseAllPropertiesChanged();
}

void CreatePlatoonViewModel::SetPlatoon(std::shared_ptr<Platoon> platoon) {
    Follow(_platoon, std::move(platoon), this, &CreatePlatoonViewModel::HandlePlatoonChanged);
}

void CreatePlatoonViewModel::HandlePlatoonChanged() {
    // Both depend on what has been bought. The list of units on offer does not, so it is left
    // alone.
    RaisePropertyChanged("PurchasePointsRemaining");
    RaisePropertyChanged("IsPlatoonValid");
}

void SelectForceViewModel::Describe(TypeBuilder<SelectForceViewModel>& type) {
    type.Extends<MenuScreen>()
        .Setting("_platoonViewModel", &SelectForceViewModel::_platoonViewModel)
        .Method("SelectArmy", &SelectForceViewModel::SelectArmy)
        .Method("SelectWehrmacht", &SelectForceViewModel::SelectWehrmacht);
}

void SelectForceViewModel::SelectForce(int forceIndex) {
    // Set before the next screen opens, as its `Units` reads the index to pick the catalogue.
    MultiplayerPreferences::SetForceIndex(forceIndex);
    if (!_platoonViewModel) return;
    // Every choice starts a new platoon with the full 100 points, even if the same force is chosen
    // again.
    MultiplayerPreferences::CreatePlatoon(PurchasePoints);
    Open(_platoonViewModel);
}

} // namespace Zelkova
