/*
 * These components share no state; each acts on something outside its own widget. ModalRaycasting
 * switches raycasters off at activation and on again at deactivation, while the other two copy a
 * position or a colour frame by frame.
 */
#include "game/velagui/behaviours/Companions.h"

#include "engine/render/components/Camera.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/events/Raycaster.h"
#include "engine/ui/graphics/Picture.h"
#include "game/velagui/ViewModel.h"

namespace Zelkova {

using namespace engine;

void ModalRaycasting::OnActivated() {
    for (const ViewModel* viewModel : FindAllAbove<ViewModel>()) {
        auto* const raycaster = viewModel->Find<engine::Raycaster>();
        // The view model on this same object is passed over, so the modal panel itself still
        // answers the pointer.
        if (!raycaster || &viewModel->Object() == &Object()) continue;
        raycaster->SetEnabled(false);
        _parentDisabledCasters.push_back(raycaster);
    }
}

void ModalRaycasting::OnDeactivated() {
    // The list is emptied as it is read, so the next activation starts afresh.
    for (engine::Raycaster* raycaster : std::exchange(_parentDisabledCasters, {})) {
        if (raycaster) raycaster->SetEnabled(true);
    }
}

void GuiWorldPositioner::Describe(TypeBuilder<GuiWorldPositioner>& type) {
    type.Setting("worldObject", &GuiWorldPositioner::_worldObject)
        .Setting("distanceFromCamera", &GuiWorldPositioner::_distanceFromCamera);
}

void GuiWorldPositioner::OnActivated() {
    if (_worldObject) SendByName(*_worldObject, "OnGuiEnabled");
    // Places the object at once instead of leaving it at its old position until the next frame.
    OnFrame();
}

void GuiWorldPositioner::OnDeactivated() {
    if (_worldObject) SendByName(*_worldObject, "OnGuiDisabled");
}

void GuiWorldPositioner::OnFrame() {
    const Camera* const camera = Camera::Main();
    if (!camera || !_worldObject) return;
    const Vec3 seen = camera->WorldToViewport(Object().Position());
    // The height is mirrored and the side kept: a widget at viewport (0.3, 0.2) puts the object on
    // the ray through (0.3, 0.8), _distanceFromCamera along it.
    _worldObject->SetPosition(
        camera->ViewportPointToRay({seen.x, 1.0f - seen.y}).At(_distanceFromCamera));
}

void MatchCanvasColor::Describe(TypeBuilder<MatchCanvasColor>& type) {
    type.Setting("otherRenderer", &MatchCanvasColor::_otherRenderer);
}

void MatchCanvasColor::OnLateFrame() {
    auto* const picture = Find<Picture>();
    if (picture && _otherRenderer) picture->SetColor(_otherRenderer->GetColor());
}

} // namespace Zelkova
