#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/assets/Texture.h"
#include "engine/terrain/TerrainData.h"

namespace engine {

/// Boils the terrain's layers, tint, slopes and the shade of its trees down to three pictures, so
/// that the ground takes the same three lookups however many layers it has.
class GroundPainter {
public:
    /// There is a texture (or none, for plain grey) for each layer, and a box for each kind of
    /// tree.
    GroundPainter(const TerrainData& terrain,
                  std::span<const std::shared_ptr<const Texture>> layers,
                  std::span<const Bounds> treeKinds, Vec3 toSun);

    /// rgb: the ground's colour; a: how squarely the sun falls on it.
    const Image& Ground() const { return _ground; }
    /// How much of each channel of `Grain` shows.
    const Image& Weights() const { return _weights; }
    /// The light and dark of four layers around one half. Layers of like colour share a channel.
    const Image& Grain() const { return _grain; }
    /// Metres from one repeat of the grain to the next.
    float GrainSize() const { return _grainSize; }

    Pixel GroundAt(Vec3 point) const;
    /// Catches up with a change of the splat map; gives the texels of the maps that it touched.
    Patch Repaint(const TerrainData& terrain, Patch splatPatch);

private:
    std::vector<int> ShareChannels(const TerrainData& terrain);
    void PackGrain(const Image& picture, float tileSize, int channel);
    void Light(const TerrainData& terrain, Vec3 toSun);
    void Shade(Vec3 from, Vec3 to, float radius);

    float _size;
    /// Texels of the maps for each one of the splat map.
    int _magnification;
    std::vector<Color> _layerColors;
    std::vector<float> _layerContrasts;
    std::vector<int> _layerChannels;
    Image _ground;
    Image _weights;
    Image _grain;
    float _grainSize = 1.0f;
};

} // namespace engine
