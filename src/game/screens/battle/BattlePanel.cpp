#include "game/screens/battle/BattlePanel.h"

#include "engine/device/Headset.h"
#include "engine/scene/Services.h"
#include "game/battle/Common.h"
#include "game/input/PointerModules.h"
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
    return camera->Position() + camera->Forward() * distance - reference.Position();
}

void ReturnToBase() {
    if (auto* const loader = Services::Find<SceneLoader>()) {
        loader->TransitionToScene(std::string(SceneLoader::HomeScene), false);
    }
}

void BattlePanel::OnFirstFrame() {
    ViewModel::OnFirstFrame();
    CanvasTuner::TuneCanvas(GetCanvas());
}

void PressablePanel::OnWillTransitionIn() {
    BattlePanel::OnWillTransitionIn();
    RaycastManager::AttachRaycaster(Object());
}

} // namespace Zelkova
