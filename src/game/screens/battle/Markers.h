#pragma once

#include "game/battle/vehicles/ITargetMarker.h"
#include "game/screens/battle/BattlePanel.h"

namespace engine {
class CanvasGroup;
}

namespace Zelkova {

/// Hangs between the player and the target that his gunner is engaging, and shows how far the gun
/// is loaded. Its first child spins, and shrinks onto the target whenever the marker comes in.
class GunnerTargetViewModel : public BattlePanel, public ITargetMarker {
public:
    static void Describe(engine::TypeBuilder<GunnerTargetViewModel>& type);

    engine::SceneObject* Target() const { return _target; }
    void ShowTarget(engine::SceneObject& target) override;
    void HideTarget() override;

    float EngageTargetProgress() const { return _engageTargetProgress; }
    void SetEngageTargetProgress(float progress) override;

private:
    void OnFirstFrame() override;
    void OnActivated() override;
    void OnLateFrame() override;

    float _distanceFromCamera = 20.0f;

    engine::Ref<engine::SceneObject> _target;
    engine::Ref<engine::SceneObject> _visual;
    float _engageTargetProgress = 0.0f;
    bool _isWanted = false;
};

/// Points the way to a far victory location during a lull in the fighting. It removes itself unless
/// the scene has exactly one.
class VictoryLocationViewModel : public BattlePanel {
public:
    static void Describe(engine::TypeBuilder<VictoryLocationViewModel>& type);

    std::string LocationLabel() const;
    bool IsShowing() const { return _isShowing; }
    /// Fades it in or out.
    void SetShowing(bool isShowing);

private:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnLateFrame() override;

    engine::Routine Watch();
    bool FindLocation();
    bool IsSeen() const;
    void Measure();

    float _distanceFromCamera = 20.0f;

    engine::Ref<engine::SceneObject> _targetTransform;
    engine::Ref<engine::CanvasGroup> _group;
    float _distanceToLocation = 0.0f;
    bool _isShowing = false;
    engine::RoutineHandle _fade;
};

/// Shows a panel while the player looks up.
class LookDirectionViewActivator : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LookDirectionViewActivator>& type);

    bool IsActive() const { return _isActive; }
    void SetActive(bool isActive);

private:
    void OnLateFrame() override;

    engine::Ref<ViewModel> _view;
    /// The sine of the angle at which the panel comes in. It leaves at half of that.
    float _minCameraForwardY = 0.5f;
    float _distanceFromCamera = 8.0f;

    bool _isActive = false;
};

} // namespace Zelkova
