#pragma once

#include "engine/navigation/Footprint.h"
#include "engine/navigation/NavigationData.h"

#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <set>

namespace engine {

/// The polygons that one kind of agent moves on. The ground has a single level, so the mesh is a
/// flat map at height 0 and heights come from the height field.
class NavigationMesh {
public:
    /// A point and the polygon it lies on.
    struct Location {
        dtPolyRef polygon = 0;
        Vec3 point{};
    };

    NavigationMesh(std::shared_ptr<const NavigationData> data, AgentKind kind);

    const HeightField& Ground() const { return _data->Ground(); }

    /// Names all that is in the way. It takes effect with `RebuildStaleTiles`, and only the tiles
    /// under new and vanished holes go stale.
    void SetHoles(std::vector<Footprint> holes);
    void RebuildStaleTiles();
    /// Grows whenever polygons were replaced.
    unsigned Revision() const { return _revision; }

    /// The nearest point as seen from above, if there is one within `reach`.
    std::optional<Location> Nearest(Vec2 point, float reach) const;

    dtNavMeshQuery& Query() { return _query; }
    const dtQueryFilter& Filter() const { return _filter; }

private:
    /// The tiles whose cells, border included, `hole` may touch.
    Patch TilesUnder(const Footprint& hole) const;
    void MarkStale(Patch tiles);
    void Rebuild(Int2 tile);

    std::shared_ptr<const NavigationData> _data;
    AgentKind _kind;
    int _tilesPerSide;
    std::vector<Footprint> _holes;
    /// As z * `_tilesPerSide` + x.
    std::set<int> _staleTiles;
    unsigned _revision = 0;
    dtNavMesh _mesh;
    dtNavMeshQuery _query;
    dtQueryFilter _filter;
};

} // namespace engine
