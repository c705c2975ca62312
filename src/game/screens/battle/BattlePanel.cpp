/*
 * Holds what battle panels share: how one is placed against a reference object, how one makes
 * others leave, and how the closing panels keep to one place. A closing panel comes in through
 * Arrive, which joins a panel that is already up, or through OpenAndGather, which pulls the others
 * to itself. Both finish in TakeOver, which stores the offset that Follow later adds to the moving
 * reference.
 */
#include "game/screens/battle/BattlePanel.h"

#include "engine/device/Headset.h"
#include "engine/scene/Services.h"
#include "game/battle/Common.h"
#include "game/input/PointerModules.h"
#include "game/screens/battle/ControlOverlays.h"
#include "game/screens/battle/QuitPanels.h"
#include "game/screens/battle/UnitOrdersViewModel.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/display/CanvasTuner.h"

namespace Zelkova {

using namespace engine;

void PlacePanel(SceneObject& panel, const SceneObject& reference, Vec3 offset) {
    panel.SetPosition(reference.Position() + offset);
    panel.LookAlong(offset);
}

Vec3 OffsetOfOpeningPanel(const SceneObject& reference, Vec3 direction, float distance) {
    const SceneObject* const camera = MainCameraObject();
    if (Headset::Current().HeadPose() || !camera) return direction * distance;
    // The reference's position is subtracted because PlacePanel adds it back. With the reference
    // at (0, 2, 0), the camera at (0, 3, 0) looking along (0, 0, 1) and a distance of 10, the
    // offset is (0, 1, 10) and the panel lands at (0, 3, 10).
    return camera->Position() + camera->Forward() * distance - reference.Position();
}

void ReturnToBase() {
    if (auto* const loader = Services::Find<SceneLoader>()) {
        loader->TransitionToScene(std::string(SceneLoader::HomeScene), false);
    }
}

void MakeWayForCalledPanel(const BattlePanel& opening) {
    const std::initializer_list<BattlePanel*> called{Services::Find<UnitOrdersViewModel>(),
                                                     Services::Find<VrQuitViewModel>(),
                                                     FindInScenes<DesktopOverlayViewModel>()};
    for (BattlePanel* const panel : called) {
        // The opening panel is skipped, or it would be told to leave as it opens.
        if (panel && panel != &opening) panel->GiveWay();
    }
}

bool IsCalledPanelUp() {
    const auto* const orders = Services::Find<UnitOrdersViewModel>();
    const auto* const vrQuit = Services::Find<VrQuitViewModel>();
    const auto* const desktop = FindInScenes<DesktopOverlayViewModel>();
    return (orders && orders->Object().IsActiveInHierarchy()) ||
           (vrQuit && vrQuit->Object().IsActiveInHierarchy()) ||
           (desktop && desktop->IsShowingConfirmQuit());
}

void BattlePanel::OnFirstFrame() {
    ViewModel::OnFirstFrame();
    CanvasTuner::TuneCanvas(GetCanvas());
}

void PressablePanel::OnWillTransitionIn() {
    BattlePanel::OnWillTransitionIn();
    RaycastManager::AttachRaycaster(Object());
}

bool ClosingPanel::IsAnyUp() {
    return !FindAllInScenes<ClosingPanel>().empty();
}

void ClosingPanel::Arrive(const SceneObject& reference, Vec3 offset) {
    // One that is leaving still holds the place, which this one takes.
    const std::vector<ClosingPanel*> others = FindOthersUp(*this);
    if (others.empty()) {
        PlacePanel(Object(), reference, offset);
    } else {
        StandAt(others.front()->Object());
    }
    TakeOver(reference);
}

void ClosingPanel::OpenAndGather(const SceneObject& reference, Vec3 offset) {
    PlacePanel(Object(), reference, offset);
    // This panel is placed first, because the others copy its position and rotation.
    for (ClosingPanel* const other : FindOthersUp(*this)) {
        other->StandAt(Object());
    }
    TakeOver(reference);
}

void ClosingPanel::Follow(const SceneObject& reference) {
    // A zero offset stands for a panel that has not been placed yet, which stays where it is.
    if (!IsZero(_offset)) Object().SetPosition(reference.Position() + _offset);
}

std::vector<ClosingPanel*> ClosingPanel::FindOthersUp(const ClosingPanel& panel) {
    std::vector<ClosingPanel*> others = FindAllInScenes<ClosingPanel>();
    std::erase(others, &panel);
    return others;
}

void ClosingPanel::StandAt(const SceneObject& place) {
    // What it follows moves it by as much.
    _offset += place.Position() - Object().Position();
    Object().SetPosition(place.Position());
    Object().SetRotation(place.Rotation());
}

void ClosingPanel::TakeOver(const SceneObject& reference) {
    // Measured from where the panel ended up, since Arrive may have put it at another panel's
    // place instead of the offset it was given.
    _offset = Object().Position() - reference.Position();
    for (BattlePanel* const panel : FindAllInScenes<BattlePanel>()) {
        if (!dynamic_cast<ClosingPanel*>(panel)) panel->GiveWay();
    }
}

} // namespace Zelkova
