/*
 * Stores eight layer weights a texel as bytes in two pages and converts them to floats and back
 * for rectangular patches. Both directions share `ForEachTexel`, which skips what lies off the
 * map, and each write that touches the map is appended to the list of changes.
 */
#include "engine/terrain/SplatMap.h"

#include "engine/terrain/Bytes.h"

#include <stdexcept>

namespace engine {
namespace {

/// Calls `visit(x, z, index)` for the texels of `patch` that lie on the map, where `index` counts
/// through the whole patch.
template <class Visit>
void ForEachTexel(Patch patch, int resolution, Visit visit) {
    const Patch inside = patch.ClippedTo(resolution);
    for (int z = inside.origin.y; z < inside.origin.y + inside.size.y; ++z) {
        // The index counts from the unclipped origin, so clipped texels leave gaps instead of
        // shifting the rest. In a patch of 3 by 2 from (-1, 0), texel (0, 1) has index 3 + 1 = 4.
        const auto row = static_cast<std::size_t>(z - patch.origin.y) * patch.size.x;
        for (int x = inside.origin.x; x < inside.origin.x + inside.size.x; ++x) {
            visit(x, z, row + (x - patch.origin.x));
        }
    }
}

std::size_t TexelCount(Patch patch) {
    return static_cast<std::size_t>(std::max(patch.size.x, 0)) * std::max(patch.size.y, 0);
}

} // namespace

SplatMap::SplatMap(int resolution)
    : _pages{Grid<Texel>(resolution, {255, 0, 0, 0}), Grid<Texel>(resolution)} {}

SplatMap SplatMap::Read(ByteReader& reader) {
    SplatMap map(0);
    map._pages[0] = reader.Cells<Texel>(1, MaxResolution);
    // Page 0 has to be read first: `Resolution` asks it, and equal limits hold page 1 to the same
    // size.
    map._pages[1] = reader.Cells<Texel>(map.Resolution(), map.Resolution());
    return map;
}

void SplatMap::Write(ByteWriter& writer) const {
    for (const Grid<Texel>& page : _pages)
        writer.Cells(page);
}

std::vector<SplatMap::Weights> SplatMap::GetPatch(Patch patch) const {
    std::vector<Weights> weights(TexelCount(patch));
    ForEachTexel(patch, Resolution(), [&](int x, int z, std::size_t index) {
        for (int layer = 0; layer < MaxLayers; ++layer) {
            const Texel& texel = _pages[layer / LayersPerPage].At(x, z);
            weights[index][layer] = texel[layer % LayersPerPage] / 255.0f;
        }
    });
    return weights;
}

void SplatMap::SetPatch(Patch patch, std::span<const Weights> weights) {
    if (weights.size() != TexelCount(patch)) {
        throw std::invalid_argument("the weights do not fill the patch");
    }
    ForEachTexel(patch, Resolution(), [&](int x, int z, std::size_t index) {
        for (int layer = 0; layer < MaxLayers; ++layer) {
            Texel& texel = _pages[layer / LayersPerPage].At(x, z);
            // Adding 0.5 makes the cast round to the nearest: a weight of 0.5 becomes 128. A byte
            // that `GetPatch` read therefore comes back unchanged.
            texel[layer % LayersPerPage] =
                static_cast<std::uint8_t>(Clamp01(weights[index][layer]) * 255.0f + 0.5f);
        }
    });
    const Patch inside = patch.ClippedTo(Resolution());
    // A patch wholly off the map changes nothing and is not listed.
    if (TexelCount(inside) > 0) _changes.push_back(inside);
}

} // namespace engine
