/*
 * Points the player at things in the world by panels that hang a set distance from the camera. The
 * gunner's marker is driven from outside through ShowTarget and HideTarget, and is moved onto the
 * line to its target every late frame. The victory location's marker drives itself: a routine
 * checks distance and lull at intervals and fades a canvas group, whose alpha then decides whether
 * the marker is measured and placed. The activator opens its view when the camera looks high
 * enough.
 */
#include "game/screens/battle/Markers.h"

#include "engine/core/Text.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "game/battle/Common.h"
#include "game/input/Easing.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/VictoryLocation.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float SpinDegreesPerSecond = 180.0f;
constexpr float EntranceScale = 5.0f;
constexpr float EntranceSeconds = 0.5f;

constexpr float CheckSeconds = 10.0f;
constexpr float FarDistance = 200.0f;
constexpr float LullSeconds = 15.0f;

bool IsLull() {
    // A multiplayer battle counts as begun without a shot, while any other needs one first, so the
    // marker does not come up before the fighting.
    const bool hasBegun = ScenarioState::IsMultiplayer() || ScenarioState::ShotsFired();
    return hasBegun && ScenarioState::DurationSinceShotsFired() > LullSeconds;
}

} // namespace

void GunnerTargetViewModel::Describe(TypeBuilder<GunnerTargetViewModel>& type) {
    type.Extends<ViewModel>()
        .Setting("distanceFromCamera", &GunnerTargetViewModel::_distanceFromCamera)
        .Property("EngageTargetProgress", &GunnerTargetViewModel::EngageTargetProgress,
                  &GunnerTargetViewModel::SetEngageTargetProgress);
}

void GunnerTargetViewModel::ShowTarget(SceneObject& target) {
    _target = &target;
    // Only the first call brings the marker in. Later calls just change the target, without
    // replaying the entrance.
    if (!std::exchange(_isWanted, true)) Transition();
}

void GunnerTargetViewModel::HideTarget() {
    // A segue activates both of its ends, so taking out a hidden marker would make it flash.
    if (std::exchange(_isWanted, false)) TransitionOut();
}

void GunnerTargetViewModel::SetEngageTargetProgress(float progress) {
    Announce("EngageTargetProgress", _engageTargetProgress, progress);
}

void GunnerTargetViewModel::OnFirstFrame() {
    BattlePanel::OnFirstFrame();
    // Scale and spin go to the first child, which leaves the panel's own rotation to PlacePanel.
    // Without a child the marker still follows its target, but has no entrance or spin.
    if (Object().ChildCount() > 0) _visual = &Object().Child(0);
    Services::Register(this);
    Hide();
}

void GunnerTargetViewModel::OnActivated() {
    BattlePanel::OnActivated();
    if (!_visual) return;
    StartRoutine(Easing::Settle(EntranceScale, 1.0f, EntranceSeconds,
                                [this](float scale) { _visual->SetLocalScale(Vec3(scale)); }));
}

void GunnerTargetViewModel::OnLateFrame() {
    BattlePanel::OnLateFrame();
    const SceneObject* const camera = MainCameraObject();
    // HideTarget leaves the target set, so the marker stays on it while it transitions out.
    if (!_target || !camera) return;
    PlacePanel(Object(), *camera, DirectionTo(*camera, *_target) * _distanceFromCamera);
    // Scaled by the frame time to keep the speed steady: a frame of 0.02 seconds turns it by 3.6
    // degrees.
    if (_visual) _visual->Rotate({0.0f, 0.0f, SpinDegreesPerSecond * Time::Delta()});
}

void VictoryLocationViewModel::Describe(TypeBuilder<VictoryLocationViewModel>& type) {
    type.Extends<ViewModel>()
        .Setting("distanceFromCamera", &VictoryLocationViewModel::_distanceFromCamera)
        .Property("LocationLabel", &VictoryLocationViewModel::LocationLabel)
        .Property("IsShowing", &VictoryLocationViewModel::IsShowing,
                  &VictoryLocationViewModel::SetShowing);
}

std::string VictoryLocationViewModel::LocationLabel() const {
    return Text::Grouped(_distanceToLocation) + " meters";
}

void VictoryLocationViewModel::SetShowing(bool isShowing) {
    // With no canvas group yet, the wish is recorded but nothing fades.
    if (std::exchange(_isShowing, isShowing) == isShowing || !_group) return;
    const float from = _group->Alpha();
    const float to = isShowing ? 1.0f : 0.0f;
    // The running fade is stopped first, or two routines would set the alpha against each other.
    // The new one starts from the current alpha and lasts as many seconds as there is alpha to
    // cover, so hiding at 0.4 takes 0.4 seconds.
    _fade.Stop();
    _fade = StartRoutine(Easing::Linear(from, to, std::abs(to - from),
                                        [this](float alpha) { _group->SetAlpha(alpha); }));
}

void VictoryLocationViewModel::OnFirstFrame() {
    BattlePanel::OnFirstFrame();
    _group = &Object().FindOrAdd<CanvasGroup>();
    _group->SetAlpha(0.0f);
    StartRoutine(Watch());
}

void VictoryLocationViewModel::OnFrame() {
    if (!IsSeen()) return;
    Measure();
    RaisePropertyChanged("LocationLabel");
}

void VictoryLocationViewModel::OnLateFrame() {
    BattlePanel::OnLateFrame();
    const SceneObject* const camera = IsSeen() ? MainCameraObject() : nullptr;
    if (!camera) return;
    PlacePanel(Object(), *camera, DirectionTo(*camera, *_targetTransform) * _distanceFromCamera);
}

Routine VictoryLocationViewModel::Watch() {
    co_await NextFrame();
    // The search is made once, after a frame's wait. Unless exactly one victory location exists
    // and is enabled, the marker destroys itself, since it can point at only one.
    if (!FindLocation()) {
        engine::Destroy(Object());
        co_return;
    }
    for (;;) {
        co_await Seconds(CheckSeconds);
        Measure();
        // Both conditions must hold: 250 away after 16 quiet seconds shows the marker, while 190
        // away or a fresh shot hides it, though only at the next check, up to ten seconds later.
        SetShowing(_distanceToLocation > FarDistance && IsLull());
    }
}

bool VictoryLocationViewModel::FindLocation() {
    const auto& locations = VictoryLocation::Instances();
    if (locations.size() != 1 || !locations.front()->IsActiveAndEnabled()) return false;
    _targetTransform = &locations.front()->Object();
    return true;
}

bool VictoryLocationViewModel::IsSeen() const {
    // Reads the alpha and not the wish, so the marker keeps following and counting while it fades
    // out. The group needs no check, because the target is found only by Watch, which starts after
    // the group is set.
    return _targetTransform && _group->Alpha() > 0.0f;
}

void VictoryLocationViewModel::Measure() {
    const SceneObject* const camera = MainCameraObject();
    if (!camera || !_targetTransform) return;
    _distanceToLocation = Distance(camera->Position(), _targetTransform->Position());
}

void LookDirectionViewActivator::Describe(TypeBuilder<LookDirectionViewActivator>& type) {
    type.Setting("view", &LookDirectionViewActivator::_view)
        .Setting("minCameraForwardY", &LookDirectionViewActivator::_minCameraForwardY)
        .Setting("distanceFromCamera", &LookDirectionViewActivator::_distanceFromCamera);
}

void LookDirectionViewActivator::SetActive(bool isActive) {
    if (std::exchange(_isActive, isActive) == isActive || !_view) return;
    if (!isActive) {
        _view->TransitionOut();
    } else if (const SceneObject* const camera = MainCameraObject()) {
        // The view is placed once, as it opens, and does not follow the camera afterwards.
        PlacePanel(_view->Object(), *camera, camera->Forward() * _distanceFromCamera);
        _view->Transition();
    }
}

void LookDirectionViewActivator::OnLateFrame() {
    const SceneObject* const camera = MainCameraObject();
    if (!_view || !camera) return;
    // An active view gets half the threshold, so it does not flicker at the edge. With a minimum
    // of 0.6 it opens at 0.6, stays at 0.4 and closes below 0.3.
    SetActive(camera->Forward().y >= _minCameraForwardY * (_isActive ? 0.5f : 1.0f));
}

} // namespace Zelkova
