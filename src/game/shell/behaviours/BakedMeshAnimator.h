/*
 * Holds a list of meshes and a rate, which a routine started at the first frame turns into a
 * looping animation.
 */
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Mesh;
}

namespace Zelkova {

/// A flip-book of meshes on its object's renderer.
class BakedMeshAnimator : public engine::Component {
public:
    using Meshes = std::vector<std::shared_ptr<const engine::Mesh>>;

    static void Describe(engine::TypeBuilder<BakedMeshAnimator>& type);

    const Meshes& Frames() const { return _meshFrames; }
    void SetFrames(Meshes frames) { _meshFrames = std::move(frames); }

private:
    void OnFirstFrame() override;
    engine::Routine Flip();

    Meshes _meshFrames;
    // At 0 the routine isn't started, so the renderer keeps the mesh it has.
    float _fps = 0.0f;
};

} // namespace Zelkova
