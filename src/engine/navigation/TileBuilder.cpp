/*
 * Cuts one tile out of the mask of open cells and has Detour's tile cache functions turn it into
 * polygons for the navigation mesh. The constructor copies the tile's cells with a border of one
 * cell, Close then shuts those under a footprint, and AddTo traces what is left into regions,
 * outlines and polygons. All holes have to be closed before AddTo, which reads the cells as they
 * are. Everything lies flat at height zero, so only the outline seen from above counts.
 */
#include "engine/navigation/TileBuilder.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <memory_resource>

namespace engine {
namespace {

/// In Detour's order of directions.
constexpr std::array<Int2, 4> Neighbours{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};
/// In cells: how far a polygon's edge may stray from the outline. Enough to straighten stair steps.
constexpr float MaxOutlineError = 1.1f;
// All heights are zero, so no step between two cells is ever higher than this.
constexpr int AnyClimb = 1;

/// Owns all that Detour allocates for one tile.
class Arena : public dtTileCacheAlloc {
public:
    // Memory comes back only when the arena is destroyed, which is why free does nothing. Contours
    // and polygons built with it must not outlive it.
    void* alloc(const std::size_t size) override { return _memory.allocate(size); }
    void free(void*) override {}

private:
    std::pmr::monotonic_buffer_resource _memory;
};

bool AddPolygons(dtNavMesh& mesh, dtTileCachePolyMesh& polygons, Int2 tile, float cellSize) {
    // Detour's filter passes a polygon only when it has a flag that the filter includes, so one
    // without flags could not be walked on.
    std::fill_n(polygons.flags, polygons.npolys, 1);
    const Vec2 origin{mesh.getParams()->orig[0], mesh.getParams()->orig[2]};
    // With the origin at -100 and cells of 0.5 m, a tile is 32 m wide, and tile 2 reaches from -36
    // to -4.
    const Vec2 min = origin + Vec2(tile * TileBuilder::TileCells) * cellSize;
    const Vec2 max = origin + Vec2((tile + 1) * TileBuilder::TileCells) * cellSize;
    dtNavMeshCreateParams parameters{.verts = polygons.verts,
                                     .vertCount = polygons.nverts,
                                     .polys = polygons.polys,
                                     .polyFlags = polygons.flags,
                                     .polyAreas = polygons.areas,
                                     .polyCount = polygons.npolys,
                                     .nvp = DT_VERTS_PER_POLYGON,
                                     .tileX = tile.x,
                                     .tileY = tile.y,
                                     .bmin = {min.x, 0.0f, min.y},
                                     .bmax = {max.x, 1.0f, max.y},
                                     .walkableClimb = AnyClimb,
                                     .cs = cellSize,
                                     .ch = 1.0f};
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&parameters, &data, &size)) return false;
    // On success the mesh owns the data and frees it with the tile; on failure it is still ours to
    // free. A place that already has a tile is refused, so the old one has to be removed first.
    if (dtStatusSucceed(mesh.addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) return true;
    dtFree(data);
    return false;
}

} // namespace

TileBuilder::TileBuilder(const NavigationData::Mask& open, float size, Int2 tile)
    : _tile(tile), _resolution(open.Resolution()), _size(size) {
    // Starts one cell early for the border: tile 1 takes cells 63 to 128, of which 64 to 127 are
    // its own.
    const Int2 first = tile * TileCells - 1;
    for (int z = 0; z < _cells.Resolution(); ++z) {
        for (int x = 0; x < _cells.Resolution(); ++x) {
            const Int2 cell = first + Int2(x, z);
            // Cells beyond the map count as closed, so no polygon leads off its edge.
            _cells.At(x, z) = open.Contains(cell.x, cell.y) && open.At(cell.x, cell.y);
        }
    }
}

void TileBuilder::Close(const Footprint& footprint) {
    const Int2 first = _tile * TileCells - 1;
    const Patch whole = footprint.Cells(_resolution, _size);
    // Moves the patch from cells of the map to cells of this tile with its border: in tile 1, cell
    // 70 becomes 7. The border is closed too, so a hole just across the edge also cuts the
    // connection to it.
    const Patch patch = Patch{whole.origin - first, whole.size}.ClippedTo(_cells.Resolution());
    for (int z = patch.origin.y; z < patch.origin.y + patch.size.y; ++z) {
        for (int x = patch.origin.x; x < patch.origin.x + patch.size.x; ++x) {
            const Vec2 center = CellCenter(first + Int2(x, z), _resolution, _size);
            if (footprint.Contains(center)) _cells.At(x, z) = 0;
        }
    }
}

// The low four bits name the open neighbours within the tile, the high four those beyond it.
std::uint8_t TileBuilder::Connections(int x, int z) const {
    std::uint8_t bits = 0;
    for (int direction = 0; direction < 4; ++direction) {
        const Int2 cell = Int2(x, z) + Neighbours[direction];
        if (!IsOpen(cell.x, cell.y)) continue;
        const bool isWithin =
            cell.x >= 0 && cell.y >= 0 && cell.x < TileCells && cell.y < TileCells;
        // An open cell at x = 0 with four open neighbours gets 0x1E: 0x10 for the one across the
        // edge at direction 0, and 0x02, 0x04 and 0x08 for the rest.
        bits |= (isWithin ? 0x01 : 0x10) << direction;
    }
    return bits;
}

bool TileBuilder::AddTo(dtNavMesh& mesh, int maxPolygons) const {
    std::array<std::uint8_t, TileCells * TileCells> heights{}, areas{}, connections{}, regions{};
    for (int z = 0; z < TileCells; ++z) {
        for (int x = 0; x < TileCells; ++x) {
            if (!IsOpen(x, z)) continue;
            areas[z * TileCells + x] = DT_TILECACHE_WALKABLE_AREA;
            connections[z * TileCells + x] = Connections(x, z);
        }
    }
    // Nothing is open, so there is no tile to add, and that is no failure.
    if (std::ranges::max(areas) == DT_TILECACHE_NULL_AREA) return true;

    dtTileCacheLayerHeader header{.width = TileCells, .height = TileCells};
    dtTileCacheLayer layer{.header = &header,
                           .heights = heights.data(),
                           .areas = areas.data(),
                           .cons = connections.data(),
                           .regs = regions.data()};
    Arena arena;
    dtTileCacheContourSet contours{};
    dtTileCachePolyMesh polygons{};
    // Each stage reads what the one before it wrote, and the first to fail ends the chain.
    if (dtStatusFailed(dtBuildTileCacheRegions(&arena, layer, AnyClimb)) ||
        dtStatusFailed(
            dtBuildTileCacheContours(&arena, layer, AnyClimb, MaxOutlineError, contours)) ||
        dtStatusFailed(dtBuildTileCachePolyMesh(&arena, contours, polygons)) ||
        polygons.npolys > maxPolygons) {
        return false;
    }
    // Detour refuses to make a tile without polygons, so an empty result has to count as done
    // before it gets there.
    return polygons.npolys == 0 ||
           AddPolygons(mesh, polygons, _tile, _size / static_cast<float>(_resolution));
}

} // namespace engine
