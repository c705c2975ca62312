#pragma once

#include "engine/render/landscape/GrassPass.h"
#include "engine/render/landscape/GroundPass.h"
#include "engine/render/landscape/TreePass.h"
#include "engine/scene/Ref.h"

namespace engine {
class Terrain;
}

namespace engine::gl {

/// One terrain, made ready for drawing in one light. That takes a good part of a second, so the sun
/// and the weather should stay as they are during a scene.
class Landscape {
public:
    Landscape(Device& device, MeshPass& meshes, const Terrain& terrain, const Lighting& lighting);

    /// Whether it still stands for this terrain in this light.
    bool Suits(const Terrain* terrain, const Lighting& lighting) const;

    /// Appends the trees that throw shadows around `eye`.
    void AddCasters(const View& sunView, Vec3 eye, float range, std::vector<MeshDraw>& draws);
    /// Appends the near trees; `Draw` follows with all the rest. `reach` multiplies the distances.
    void AddTrees(const View& view, float reach, std::vector<MeshDraw>& draws);
    void Draw(const View& view, float detailRange, float grassRange);

private:
    struct Sources;

    Landscape(Device& device, MeshPass& meshes, const Terrain& terrain, const Lighting& lighting,
              const Sources& sources);
    TreeLimits Limits(float reach) const;
    std::span<const Tree> Trees() const;

    Ref<const Terrain> _terrain;
    unsigned _heightRevision;
    Lighting _lighting;
    GroundPass _ground;
    TreePass _trees;
    GrassPass _grass;
};

} // namespace engine::gl
