/*
 * Keeps a Detour mesh, split into square tiles, in step with the open cells and the holes cut into
 * them. Construction and `SetHoles` just mark tiles as stale; `RebuildStaleTiles` replaces them
 * and raises the revision, which tells holders of polygon references that these may be gone. Until
 * its first call the mesh is empty and `Nearest` finds nothing.
 */
#include "engine/navigation/NavigationMesh.h"

#include "engine/core/Log.h"
#include "engine/navigation/TileBuilder.h"

#include <new>

namespace engine {
namespace {

constexpr int TileCells = TileBuilder::TileCells;
/// A polygon's reference has 22 bits for its tile and its place there; the largest mesh has 2^12
/// tiles.
constexpr int MaxPolygonsPerTile = 1 << 10;
/// The most that Detour can index, and several times what a search of a whole map visits.
constexpr int MaxSearchNodes = 65535;

} // namespace

NavigationMesh::NavigationMesh(std::shared_ptr<const NavigationData> data, AgentKind kind)
    : _data(std::move(data)), _kind(kind),
      _tilesPerSide((_data->OpenCells(kind).Resolution() + TileCells - 1) / TileCells) {
    const Vec3 corner = Ground().Corner();
    const float cellSize =
        Ground().Size() / static_cast<float>(_data->OpenCells(kind).Resolution());
    const dtNavMeshParams parameters{.orig = {corner.x, 0.0f, corner.z},
                                     .tileWidth = TileCells * cellSize,
                                     .tileHeight = TileCells * cellSize,
                                     .maxTiles = _tilesPerSide * _tilesPerSide,
                                     .maxPolys = MaxPolygonsPerTile};
    // The query keeps a pointer to `_mesh`, so this object must not move in memory afterwards.
    if (dtStatusFailed(_mesh.init(&parameters)) ||
        dtStatusFailed(_query.init(&_mesh, MaxSearchNodes))) {
        throw std::bad_alloc();
    }
    MarkStale({.size = Int2(_tilesPerSide)});
}

void NavigationMesh::SetHoles(std::vector<Footprint> holes) {
    for (Footprint& hole : holes) {
        // Grown before the comparison, because `_holes` keeps the grown footprints. If A and B
        // become B and C, C marks its tiles, B is struck from the old list, and A remains there to
        // be marked as gone.
        hole = hole.Grown(LimitsOf(_kind).clearance);
        if (std::erase(_holes, hole) == 0) MarkStale(TilesUnder(hole));
    }
    for (const Footprint& gone : _holes)
        MarkStale(TilesUnder(gone));
    _holes = std::move(holes);
}

void NavigationMesh::RebuildStaleTiles() {
    if (_staleTiles.empty()) return;
    for (const int tile : _staleTiles)
        Rebuild({tile % _tilesPerSide, tile / _tilesPerSide});
    _staleTiles.clear();
    ++_revision;
}

std::optional<NavigationMesh::Location> NavigationMesh::Nearest(Vec2 point, float reach) const {
    const Vec3 center = FromGround(point);
    // Also turns away NaN, and keeps the search from walking over endless empty tiles.
    reach = std::min(reach, Ground().Size());
    // Written as a negation because every comparison with NaN is false.
    if (!(Length(point) <= Ground().Size() + reach) || reach < 0.0f) return std::nullopt;

    const Vec3 extents{reach, 1.0f, reach};
    Location found;
    _query.findNearestPoly(&center.x, &extents.x, &_filter, &found.polygon, &found.point.x);
    // The search covers a square, whose corners lie beyond `reach`: with a reach of 5, a point 4 m
    // off along both axes is 5.7 m away.
    if (!found.polygon || Distance(found.point, center) > reach) return std::nullopt;
    return found;
}

Patch NavigationMesh::TilesUnder(const Footprint& hole) const {
    const Patch cells = hole.Cells(_data->OpenCells(_kind).Resolution(), Ground().Size());
    if (cells.size.x == 0 || cells.size.y == 0) return {};
    // Includes one cell more on each side, as a tile's border reaches into its neighbours. With
    // tiles of 32 cells, a hole over cells 32 to 41 gives 31 / 32 = 0 to 42 / 32 = 1, so tile 0
    // goes stale too.
    const Int2 first = glm::max(cells.origin - 1, 0) / TileCells;
    const Int2 last = (cells.origin + cells.size) / TileCells;
    return Patch{first, last - first + 1}.ClippedTo(_tilesPerSide);
}

void NavigationMesh::MarkStale(Patch tiles) {
    for (int z = tiles.origin.y; z < tiles.origin.y + tiles.size.y; ++z) {
        for (int x = tiles.origin.x; x < tiles.origin.x + tiles.size.x; ++x) {
            _staleTiles.insert(z * _tilesPerSide + x);
        }
    }
}

void NavigationMesh::Rebuild(Int2 tile) {
    // Detour refuses to add a tile where one exists, so the old one goes first. If the new one
    // then fails, its place stays empty until a later rebuild.
    _mesh.removeTile(_mesh.getTileRefAt(tile.x, tile.y, 0), nullptr, nullptr);
    TileBuilder builder(_data->OpenCells(_kind), Ground().Size(), tile);
    for (const Footprint& hole : _holes)
        builder.Close(hole);
    if (!builder.AddTo(_mesh, MaxPolygonsPerTile)) {
        Log::Warning("Navigation tile {}, {} is too cluttered and stays closed", tile.x, tile.y);
    }
}

} // namespace engine
