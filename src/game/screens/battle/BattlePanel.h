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

} // namespace Zelkova
