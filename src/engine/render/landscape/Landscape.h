#pragma once

#include "engine/render/landscape/GrassPass.h"
#include "engine/render/landscape/GroundPass.h"
#include "engine/render/landscape/TreePass.h"
#include "engine/scene/Ref.h"

#include <future>

namespace engine {
class Terrain;
}

namespace engine::gl {

/// One terrain, made ready for drawing in one light. That takes a good part of a second, most of
/// it in `Groundwork` on another thread, so the sun and the weather should stay as they are during
/// a scene.
class Landscape {
public:
    struct Sources;

    /// The part of the making that needs no OpenGL. It works on a copy of the terrain's data, which
    /// the game may go on changing meanwhile.
    class Groundwork {
    public:
        Groundwork(const Terrain& terrain, const Lighting& lighting);

        bool IsReady() const;
        /// Whether a landscape made from it would stand for this terrain in this light.
        bool Suits(const Terrain* terrain, const Lighting& lighting) const;

    private:
        friend class Landscape;

        struct Made {
            GroundPainter painter;
            TerrainMesher mesher;
        };

        Ref<const Terrain> _terrain;
        std::shared_ptr<const TerrainData> _data;
        std::shared_ptr<const Sources> _sources;
        Lighting _lighting;
        std::future<Made> _made;
    };

    /// Waits for the groundwork if it is not ready.
    Landscape(Device& device, MeshPass& meshes, Groundwork& groundwork);

    /// Whether it still stands for this terrain in this light.
    bool Suits(const Terrain* terrain, const Lighting& lighting) const;
    bool IsOf(const Terrain* terrain) const { return terrain && terrain == _terrain.Get(); }

    /// Appends the trees that throw shadows around `eye`.
    void AddCasters(const View& sunView, Vec3 eye, float range, std::vector<MeshDraw>& draws);
    /// Appends the near trees; `Draw` follows with all the rest. `reach` multiplies the distances.
    void AddTrees(const View& view, float reach, std::vector<MeshDraw>& draws);
    void Draw(const View& view, float detailRange, float grassRange);

private:
    Landscape(Device& device, MeshPass& meshes, Groundwork& groundwork, Groundwork::Made made);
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
