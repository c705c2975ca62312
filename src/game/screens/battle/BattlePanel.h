#pragma once

#include "game/velagui/ViewModel.h"

namespace Zelkova {

/// Puts `panel` at `offset` from `reference`, with its readable side toward it.
void PlacePanel(engine::SceneObject& panel, const engine::SceneObject& reference,
                engine::Vec3 offset);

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
