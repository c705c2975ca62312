#pragma once

// The way to a two-player match: choose a side, buy a platoon, and pick the vehicle to ride.

#include "engine/ui/events/UiEvents.h"
#include "game/net/platoon/Platoon.h"
#include "game/screens/menu/MenuScreen.h"

namespace Zelkova {

class LobbyViewModel;

/// A row of either list: one type of unit and how many of it the player's platoon has.
class PlatoonUnitViewModel : public ViewModel,
                             public engine::PointerEnterHandler,
                             public engine::PointerExitHandler {
public:
    static void Describe(engine::TypeBuilder<PlatoonUnitViewModel>& type);

    void SetData(const engine::Value& data) override;

    std::string UnitName() const { return _unit ? _unit->UnitName() : ""; }
    int Cost() const { return _unit ? _unit->Cost() : 0; }
    std::shared_ptr<engine::Texture> Thumbnail() const {
        return _unit ? _unit->ThumbnailImage() : nullptr;
    }
    float Firepower() const { return _unit ? _unit->FirepowerRating() : 0.0f; }
    float Armor() const { return _unit ? _unit->ArmorRating() : 0.0f; }
    float Speed() const { return _unit ? _unit->SpeedRating() : 0.0f; }
    int Quantity() const { return _platoon && _unit ? _platoon->GetQuantity(_unit) : 0; }
    bool CanAdd() const { return _platoon && _unit && _platoon->CanAffordUnit(_unit); }
    bool CanRemove() const { return Quantity() > 0; }
    /// While the pointer is on the row.
    bool ShowDetails() const { return _showDetails; }
    const std::shared_ptr<Platoon>& GetPlatoon() const { return _platoon; }
    /// Follows the changes of that platoon in place of the last one's.
    void SetPlatoon(std::shared_ptr<Platoon> platoon);

    void Add();
    void Remove();
    /// Makes it the type that the player rides, and has the screen open the lobby.
    void Embark();

    void OnPointerEnter(engine::PointerEvent&) override { SetShowDetails(true); }
    void OnPointerExit(engine::PointerEvent&) override { SetShowDetails(false); }

private:
    void OnActivated() override;
    void SetShowDetails(bool showDetails);
    void HandlePlatoonChanged();
    /// The gauges are sliders, which send back what they were given.
    void IgnoreRating(float) {}

    PlatoonUnitPtr _unit;
    std::shared_ptr<Platoon> _platoon;
    bool _showDetails = false;
};

class SelectVehicleViewModel : public MenuScreen {
public:
    static void Describe(engine::TypeBuilder<SelectVehicleViewModel>& type);

    /// The types in the platoon that can be ridden.
    PlatoonUnits Units() const;
    void StartNetworkGame();

private:
    void OnActivated() override;

    engine::Ref<LobbyViewModel> _lobbyView;
};

class CreatePlatoonViewModel : public MenuScreen {
public:
    static void Describe(engine::TypeBuilder<CreatePlatoonViewModel>& type);

    /// The catalogue of the chosen side.
    PlatoonUnits Units() const;
    int PurchasePointsRemaining() const {
        return _platoon ? _platoon->PurchasePointsRemaining() : 0;
    }
    /// It holds something to ride.
    bool IsPlatoonValid() const { return _platoon && _platoon->ContainsEmbarkableUnit(); }
    const std::shared_ptr<Platoon>& GetPlatoon() const { return _platoon; }
    /// Follows the changes of that platoon in place of the last one's.
    void SetPlatoon(std::shared_ptr<Platoon> platoon);
    void SelectVehicle() { Open(_selectVehicleView); }

private:
    void OnActivated() override;
    void HandlePlatoonChanged();

    engine::Ref<SelectVehicleViewModel> _selectVehicleView;
    std::shared_ptr<Platoon> _platoon;
};

class SelectForceViewModel : public MenuScreen {
public:
    static void Describe(engine::TypeBuilder<SelectForceViewModel>& type);

    void SelectArmy() { SelectForce(0); }
    void SelectWehrmacht() { SelectForce(1); }
    /// Always begins a new platoon.
    void SelectForce(int forceIndex);

private:
    engine::Ref<CreatePlatoonViewModel> _platoonViewModel;
};

} // namespace Zelkova
