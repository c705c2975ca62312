#pragma once

#include "game/velagui/ViewModel.h"

namespace Zelkova {

/// Puts `panel` at `offset` from `reference`, with its readable side toward it.
void PlacePanel(engine::SceneObject& panel, const engine::SceneObject& reference,
                engine::Vec3 offset);

/// Where a panel that opens now stands, as its offset from `reference`: `distance` along
/// `direction` in the headset. On the desktop the mouse turns the main camera and nothing else, so
/// the reference and the head may face anywhere but where the player looks: there the panel opens
/// `distance` ahead of the camera, square to the view, whatever the view has done.
engine::Vec3 OffsetOfOpeningPanel(const engine::SceneObject& reference, engine::Vec3 direction,
                                  float distance);

/// The way the object faces, level with the ground.
inline engine::Vec3 FlatForward(const engine::SceneObject& object) {
    return engine::Normalized(engine::Flat(object.Forward()));
}

inline engine::Vec3 DirectionTo(const engine::SceneObject& from, const engine::SceneObject& to) {
    return engine::Normalized(to.Position() - from.Position());
}

/// Leaves the battle for the home scene, without a result.
void ReturnToBase();

/// What the panels of a battle share: a canvas that answers to the main camera, whichever that is.
class BattlePanel : public ViewModel {
public:
    /// Another panel opens where this one would hide it or be hidden by it. Those for which that
    /// can happen leave.
    virtual void GiveWay() {}

protected:
    void OnFirstFrame() override;

    /// Most panels start active, so that they can subscribe, and then wait out of sight.
    void Hide() { Object().SetActive(false); }

    /// Stores the value behind a property and announces it.
    template <class T>
    void Announce(std::string_view propertyName, T& field, T value) {
        field = std::move(value);
        RaisePropertyChanged(propertyName, field);
    }
};

/// A panel whose buttons the controller's pointer can press.
class PressablePanel : public BattlePanel {
public:
    void OnWillTransitionIn() override;
};

/// The order menu and the question whether to leave answer the player in the middle of his view,
/// so the one that he calls up takes the place of the other.
void MakeWayForCalledPanel(const BattlePanel& opening);

/// Whether the order menu or the question whether to leave is up.
bool IsCalledPanelUp();

/// One of the panels that close a battle: the report, the leaderboard and the death panel. Their
/// pages are laid out to clear each other when they stand in one place, so they keep together: the
/// report and the leaderboard open where their own rule puts them and bring those that are up
/// along, and the death panel, which comes a while after the death, takes the place of one that is
/// up. The battle's other panels give way to them.
class ClosingPanel : public PressablePanel {
public:
    static bool IsAnyUp();

protected:
    /// At `offset` from `reference`, facing along it, unless another closing panel is up.
    void Arrive(const engine::SceneObject& reference, engine::Vec3 offset);
    /// At `offset` from `reference`, facing along it, and the closing panels that are up with it.
    void OpenAndGather(const engine::SceneObject& reference, engine::Vec3 offset);
    /// Keeps its place from `reference` as that moves, without turning.
    void Follow(const engine::SceneObject& reference);

private:
    static std::vector<ClosingPanel*> FindOthersUp(const ClosingPanel& panel);

    void StandAt(const engine::SceneObject& place);
    void TakeOver(const engine::SceneObject& reference);

    engine::Vec3 _offset{};
};

} // namespace Zelkova
