#include "game/input/ClearHatch.h"

#include "engine/render/Graphics.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/Common.h"
#include "game/battle/units/Unit.h"

namespace Zelkova {

using namespace engine;

namespace {

/// Beyond this from its origin, no object of a battle reaches: a quick test spares working out the
/// bounds of all the others every frame.
constexpr float LargestObjectReach = 40.0f;

float SqrDistanceToBox(Vec3 point, const Bounds& box) {
    return SqrLength(point - glm::clamp(point, box.min, box.max));
}

} // namespace

void ClearHatch::Describe(TypeBuilder<ClearHatch>& type) {
    type.Setting("reach", &ClearHatch::_reach);
}

void ClearHatch::OnFirstFrame() {
    // Without a vehicle, its eyes are all that it keeps clear.
    const Unit* const unit = FindAbove<Unit>();
    _vehicle = unit ? &unit->Object() : &Object();
}

void ClearHatch::OnActivated() {
    Graphics::Get().PictureComing.Add(this, &ClearHatch::KeepClear);
}

void ClearHatch::KeepClear() {
    ShowAgainWhatHasGone();
    // A copy, for hiding one takes it out of the list.
    const std::vector<MeshRenderer*> meshes = Graphics::Get().Active().meshes;
    for (MeshRenderer* const renderer : meshes) {
        if (!IsInTheWay(*renderer)) continue;
        renderer->SetEnabled(false);
        _hidden.emplace_back(renderer);
    }
}

void ClearHatch::OnDeactivated() {
    Graphics::Get().PictureComing.Remove(this, &ClearHatch::KeepClear);
    for (MeshRenderer* const renderer : Existing(_hidden)) {
        renderer->SetEnabled(true);
    }
    _hidden.clear();
}

bool ClearHatch::IsInTheWay(const MeshRenderer& renderer) const {
    const SceneObject& object = renderer.Object();
    const Vec3 eye = Object().Position();
    if (SqrDistance(object.Position(), eye) > Square(LargestObjectReach)) return false;
    if (!_vehicle || object.IsBelow(*_vehicle)) return false;
    const Bounds bounds = renderer.WorldBounds();
    return !bounds.IsEmpty() && SqrDistanceToBox(eye, bounds) < Square(_reach);
}

void ClearHatch::ShowAgainWhatHasGone() {
    std::erase_if(_hidden, [this](const Ref<MeshRenderer>& renderer) {
        if (!renderer) return true;
        if (IsInTheWay(*renderer)) return false;
        renderer->SetEnabled(true);
        return true;
    });
}

} // namespace Zelkova
