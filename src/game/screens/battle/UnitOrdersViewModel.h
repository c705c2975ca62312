#pragma once

#include "game/battle/Common.h"
#include "game/battle/units/Order.h"
#include "game/screens/battle/BattlePanel.h"

#include <array>

namespace engine {
class Texture;
}

namespace Zelkova {

class Unit;
struct SelectedMessage;

/// What is said over the radio when orders are given, in one language.
struct OrderVoice {
    /// Slots count from 1.
    const ClipPtr& CallSign(int slot) const {
        return unitClips[static_cast<std::size_t>(slot - 1)];
    }
    const ClipPtr& WordFor(Order order) const;

    std::array<ClipPtr, 7> unitClips;
    ClipPtr moveOutClip;
    ClipPtr holdClip;
    ClipPtr fallInClip;
    std::vector<ClipPtr> acknowledgeClips;
};

/// The order menu, and a service of its scene. It lists the player's tanks and squads in numbered
/// slots; an order goes to one slot or to all tanks, and takes effect once it has been spoken.
class UnitOrdersViewModel : public PressablePanel {
public:
    static constexpr int SlotCount = 7;

    static void Describe(engine::TypeBuilder<UnitOrdersViewModel>& type);

    /// Opens the menu, addressing that unit or its squad; with none, all units. Once a panel that
    /// closes the battle is up, there is nobody to command.
    void Present(Unit* selectedUnit);

    // Slots count from 1.
    bool HasUnit(int slot) const { return slot <= std::ssize(_availableUnits); }
    bool HasFourOrMoreUnits() const { return HasUnit(4); }
    bool IsUnitSelected(int slot) const;
    void SelectUnit(int slot);
    bool AreAllUnitsSelected() const { return !_isOneUnitSelected; }
    void SetAllUnitsSelected(bool /*areSelected*/) { Address(nullptr); }
    bool CanIssueFormationOrder() const;
    /// Those that an order would go to now.
    std::vector<Unit*> SelectedUnits() const;

    void Attack() { Command(Order::SecureObjective); }
    void Hold() { Command(Order::HoldPosition); }
    /// The order is given once the player has picked its point.
    void MoveTo();
    void SetVeeFormation() { Command(Order::FormationVee); }
    void SetLineFormation() { Command(Order::FormationLine); }
    void SetColumnFormation() { Command(Order::FormationColumn); }
    void Dismiss() { _activeTimeRemaining = 0.0f; }
    void GiveWay() override { Dismiss(); }

private:
    static void DescribeVoice(engine::TypeBuilder<UnitOrdersViewModel>& type,
                              OrderVoice UnitOrdersViewModel::*voice, std::string_view suffix);
    template <int Slot>
    static void DescribeSlot(engine::TypeBuilder<UnitOrdersViewModel>& type);
    template <int Slot>
    void SetUnitSelected(bool isSelected);

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnLateFrame() override;

    void HandleSelected(const SelectedMessage& message);
    void ListUnits();
    void Address(Unit* unit);
    Unit* UnitIn(int slot) const;
    std::shared_ptr<engine::Texture> IconOf(int slot) const;

    const OrderVoice& Voice() const;
    void Command(Order order);
    void Issue(Order order, std::optional<engine::Vec3> point);
    void AnnounceOrder(Order order);
    engine::Routine ApplyAfterSpeech(Order order, std::optional<engine::Vec3> point);
    void Apply(Order order, std::optional<engine::Vec3> point);
    /// Any acknowledgement but the one before, if there is a choice. Returns which it was.
    int Acknowledge(int previous);
    void Speak(const ClipPtr& clip);

    OrderVoice _voice;
    OrderVoice _voiceGerman;

    engine::Ref<engine::AudioSource> _voiceCommandsAudioSource;
    /// Listed once, when the menu first opens; a unit keeps its slot whatever becomes of it.
    std::vector<engine::Ref<Unit>> _availableUnits;
    bool _hasListedUnits = false;
    engine::Ref<Unit> _selectedUnit;
    /// Stays set when that unit is destroyed, so that its order does not go to everybody.
    bool _isOneUnitSelected = false;
    bool _hasDeactivated = false;
    float _activeTimeRemaining = 0.0f;
    engine::Vec3 _cameraOffset{};
};

/// The on-screen button that opens the order menu. It hides when there is nobody to command.
class OnboardCommandsViewModel : public BattlePanel {
public:
    static void Describe(engine::TypeBuilder<OnboardCommandsViewModel>& type);

    void OpenOrdersView();

private:
    void OnFirstFrame() override;
    engine::Routine HideIfAlone();
};

} // namespace Zelkova
