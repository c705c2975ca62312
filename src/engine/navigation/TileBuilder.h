#pragma once

#include "engine/navigation/Footprint.h"
#include "engine/navigation/NavigationData.h"

class dtNavMesh;

namespace engine {

/// Turns one square of open cells into a tile of polygons.
class TileBuilder {
public:
    /// Cells a side.
    static constexpr int TileCells = 64;

    /// Takes the cells of `tile` from `open`, which spans `size` metres.
    TileBuilder(const NavigationData::Mask& open, float size, Int2 tile);

    void Close(const Footprint& footprint);
    /// False when the outlines are too ragged to fit into a tile.
    bool AddTo(dtNavMesh& mesh, int maxPolygons) const;

private:
    bool IsOpen(int x, int z) const { return _cells.At(x + 1, z + 1); }
    std::uint8_t Connections(int x, int z) const;

    Int2 _tile;
    int _resolution;
    float _size;
    /// With a border of one cell, which tells where the tile leads on into its neighbours.
    NavigationData::Mask _cells{TileCells + 2};
};

} // namespace engine
