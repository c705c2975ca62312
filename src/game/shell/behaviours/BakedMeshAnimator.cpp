/*
 * Steps a renderer through a list of meshes in a routine that begins at the first frame if the
 * rate is above zero.
 */
#include "game/shell/behaviours/BakedMeshAnimator.h"

#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

using namespace engine;

void BakedMeshAnimator::Describe(TypeBuilder<BakedMeshAnimator>& type) {
    type.Setting("_meshFrames", &BakedMeshAnimator::_meshFrames)
        .Setting("_fps", &BakedMeshAnimator::_fps);
}

void BakedMeshAnimator::OnFirstFrame() {
    if (_fps > 0.0f) StartRoutine(Flip());
}

Routine BakedMeshAnimator::Flip() {
    const Ref<MeshRenderer> renderer = Find<MeshRenderer>();
    // The remainder is taken afresh each pass, so a list replaced by SetFrames stays in range:
    // frame 7 of 3 meshes shows index 1. An empty list ends the routine for good.
    for (std::size_t frame = 0; renderer && !_meshFrames.empty(); ++frame) {
        renderer->SetMesh(_meshFrames[frame % _meshFrames.size()]);
        co_await Seconds(1.0f / _fps);
    }
}

} // namespace Zelkova
