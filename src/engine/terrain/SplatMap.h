#pragma once

#include "engine/terrain/Grid.h"

#include <array>
#include <cstdint>

namespace engine {

class ByteReader;
class ByteWriter;

/// Four bytes that can go straight into a texture.
using Texel = std::array<std::uint8_t, 4>;

/// How strongly each ground layer shows at each texel of the terrain. The weights of a texel need
/// not sum to 1; whoever draws them divides by their sum.
class SplatMap {
public:
    static constexpr int LayersPerPage = 4;
    static constexpr int MaxLayers = 8;
    static constexpr int MaxResolution = 2048;
    /// One weight a layer, 0..1.
    using Weights = std::array<float, MaxLayers>;

    /// All of layer 0.
    explicit SplatMap(int resolution);

    static SplatMap Read(ByteReader& reader);
    void Write(ByteWriter& writer) const;

    int Resolution() const { return _pages[0].Resolution(); }
    /// Page 0 holds layers 0 to 3 and page 1 layers 4 to 7, each weight as 0..255.
    const Grid<Texel>& Page(int index) const { return _pages.at(index); }

    /// The texels of `patch`, row by row. Those beyond the edge read as zeros.
    std::vector<Weights> GetPatch(Patch patch) const;
    /// Writes what `GetPatch` gave. Texels beyond the edge are dropped.
    void SetPatch(Patch patch, std::span<const Weights> weights);
    /// Every patch written so far, clipped to the map. A renderer uploads those it has not seen.
    const std::vector<Patch>& Changes() const { return _changes; }

private:
    std::array<Grid<Texel>, MaxLayers / LayersPerPage> _pages;
    std::vector<Patch> _changes;
};

} // namespace engine
