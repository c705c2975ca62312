/*
 * Bakes the terrain's layers into three images: a ground map with colour and, in its alpha,
 * sunlight; weights for four grain channels; and a repeating grain. The constructor measures the
 * layers, shares out the channels, packs the grain and paints the ground, then writes the sunlight
 * and darkens it by the trees. That order matters, as painting needs the channels and the tree
 * shades multiply the light already there. Repaint can later redo a patch of colour and weights,
 * and GroundAt reads the ground map back.
 */
#include "engine/render/landscape/GroundPainter.h"

#include <numeric>

namespace engine {
namespace {

constexpr int GrainResolution = 256;
constexpr int Channels = 4;
constexpr std::uint8_t Pixel::*ChannelOf[Channels] = {&Pixel::r, &Pixel::g, &Pixel::b, &Pixel::a};
constexpr Color Grey{0.5f, 0.5f, 0.5f};
/// The share of sunlight that a tree's painted shade takes; near the camera a true shadow adds to
/// it.
constexpr float ShadeDepth = 0.6f;
/// How much more a difference of contrast counts than one of colour, when layers share grain.
constexpr float GrainWeight = 2.0f;
/// Keeps the shades of a setting sun from running across the whole map.
constexpr float LowestSun = 0.25f;

float Luminance(Color color) {
    return 0.3f * color.r + 0.55f * color.g + 0.15f * color.b;
}

/// How far a picture's brightness strays from its mean, as a share of the mean: how much of a layer
/// is in its grain rather than its colour.
float Contrast(const Image& picture) {
    double sum = 0.0;
    double squares = 0.0;
    for (const Pixel pixel : picture.Pixels()) {
        const double luminance = Luminance(pixel.ToColor());
        sum += luminance;
        squares += luminance * luminance;
    }
    // Luminances of 0.2 and 0.6 have a mean of 0.4 and a variance of 0.2 - 0.16 = 0.04, so the
    // contrast is 0.2 / 0.4 = 0.5. An empty picture gives 0.
    const double count = std::max<double>(std::ssize(picture.Pixels()), 1.0);
    const double mean = sum / count;
    const double variance = std::max(squares / count - mean * mean, 0.0);
    return static_cast<float>(std::sqrt(variance) / std::max(mean, 0.01));
}

int WeightAt(const SplatMap& splat, int layer, Int2 texel) {
    return splat.Page(layer / SplatMap::LayersPerPage)
        .At(texel.x, texel.y)[layer % SplatMap::LayersPerPage];
}

/// `point` runs from 0 to 1 across the terrain.
Color TintAt(const Grid<Texel>& tint, Vec2 point) {
    // Half a texel is taken off because values sit at texel centres: at resolution 4, point 0.5
    // gives 1.5, midway between texels 1 and 2.
    const Vec2 cell = point * static_cast<float>(tint.Resolution()) - 0.5f;
    const Vec2 corner = glm::floor(cell);
    const auto at = [&](int dx, int dz) {
        const Texel texel = tint.Clamped(int(corner.x) + dx, int(corner.y) + dz);
        return Color{float(texel[0]), float(texel[1]), float(texel[2])};
    };
    const Vec2 t = cell - corner;
    return Lerp(Lerp(at(0, 0), at(1, 0), t.x), Lerp(at(0, 1), at(1, 1), t.x), t.y) *
           (1.0f / TerrainData::NeutralTint[0]);
}

} // namespace

GroundPainter::GroundPainter(const TerrainData& terrain,
                             std::span<const std::shared_ptr<const Texture>> layers,
                             std::span<const Bounds> treeKinds, Vec3 toSun)
    : _size(terrain.heights.Size()),
      _magnification(std::max((terrain.heights.Resolution() - 1) / terrain.splat.Resolution(), 1)),
      _ground(Int2(terrain.splat.Resolution() * _magnification)), _weights(_ground.Size()),
      _grain(Int2(GrainResolution), Pixel::From(Grey.WithAlpha(0.5f))) {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        _layerColors.push_back(layers[i] ? layers[i]->GetImage().AverageColor() : Grey);
        _layerContrasts.push_back(layers[i] ? Contrast(layers[i]->GetImage()) : 0.0f);
        _grainSize = std::max(_grainSize, terrain.layers[i].tileSize);
    }
    for (const int layer : ShareChannels(terrain)) {
        // A layer without a picture leaves its channel at the neutral half that the grain starts
        // with.
        if (!layers[layer]) continue;
        PackGrain(layers[layer]->GetImage(), terrain.layers[layer].tileSize, _layerChannels[layer]);
    }
    Repaint(terrain, {{}, Int2(terrain.splat.Resolution())});

    Light(terrain, toSun);
    // Metres of shadow for each metre of height. With the sun's direction 0.6 up and 0.8 across,
    // that is 1.33; below 0.25 up, the floor holds it to 4 at most.
    const Vec3 shadePerMetre = -Flat(toSun) / std::max(toSun.y, LowestSun);
    for (const Tree& tree : terrain.trees) {
        const Bounds& box = treeKinds[tree.kind];
        const Vec3 reach = shadePerMetre * box.max.y * tree.scale;
        Shade(tree.position + reach * 0.25f, tree.position + reach * 0.7f,
              std::min(box.Extents().x, box.Extents().z) * tree.scale);
    }
}

Pixel GroundPainter::GroundAt(Vec3 point) const {
    const Int2 texel =
        glm::clamp(CellAt(ToGround(point), _ground.Width(), _size), 0, _ground.Width() - 1);
    return _ground.At(texel.x, texel.y);
}

Patch GroundPainter::Repaint(const TerrainData& terrain, Patch splatPatch) {
    // From splat cells to ground texels: at a magnification of 2, origin (3, 5) and size (4, 4)
    // become (6, 10) and (8, 8). Nothing is clipped here, so the patch must lie on the map.
    const Patch patch{splatPatch.origin * _magnification, splatPatch.size * _magnification};
    for (int z = patch.origin.y; z < patch.origin.y + patch.size.y; ++z) {
        for (int x = patch.origin.x; x < patch.origin.x + patch.size.x; ++x) {
            Color color = Colors::Clear;
            Vec4 shares{};
            for (int layer = 0; layer < std::ssize(_layerColors); ++layer) {
                const auto weight =
                    float(WeightAt(terrain.splat, layer, Int2(x, z) / _magnification));
                color = color + _layerColors[layer] * weight;
                // Layers that share a channel add up there.
                shares[_layerChannels[layer]] += weight;
            }
            // Weights of 200 and 200 become a half each. The floor of 1 avoids dividing by zero
            // where no layer has weight.
            const float perWeight =
                1.0f / std::max(shares.x + shares.y + shares.z + shares.w, 1.0f);
            const Color tint = TintAt(terrain.tint, (Vec2(x, z) + 0.5f) / Vec2(_ground.Size()));
            // Writing the colour replaces alpha too, so the sunlight is kept aside and put back; a
            // later repaint does not lose the light.
            const std::uint8_t sunshine = _ground.At(x, z).a;
            _ground.At(x, z) = Pixel::From(color * tint * perWeight);
            _ground.At(x, z).a = sunshine;
            _weights.At(x, z) =
                Pixel::From(Color{shares.x, shares.y, shares.z, shares.w} * perWeight);
        }
    }
    return patch;
}

/// Fills `_layerChannels` and gives the layer whose grain each channel shows.
std::vector<int> GroundPainter::ShareChannels(const TerrainData& terrain) {
    std::vector<double> areas;
    for (int layer = 0; layer < std::ssize(_layerColors); ++layer) {
        const auto cells = terrain.splat.Page(layer / SplatMap::LayersPerPage).Cells();
        areas.push_back(
            std::accumulate(cells.begin(), cells.end(), 0.0, [&](double sum, Texel texel) {
                return sum + texel[layer % SplatMap::LayersPerPage];
            }));
    }
    std::vector<int> shown(_layerColors.size());
    std::iota(shown.begin(), shown.end(), 0);
    // A plain layer that borrows the grain of a patterned one wears its pattern.
    const auto difference = [&](int a, int b) {
        return Length((_layerColors[a] - _layerColors[b]).ToVec4()) +
               GrainWeight * std::abs(_layerContrasts[a] - _layerContrasts[b]);
    };
    const auto mostAlike = [&](int layer, int except) {
        return *std::ranges::min_element(shown, {}, [&](int other) {
            return other == except ? Infinity : difference(layer, other);
        });
    };

    // The layer to lose its own grain is the one that is missed least: small, plain, or like
    // another. Its colour stays in the ground map either way, but a patterned layer that borrows
    // the grain of a plain one reads as flat.
    while (std::ssize(shown) > Channels) {
        // The fourth root tames area: 16 times the ground counts only twice as much. A layer
        // without contrast scores 0 and goes early. Likeness is worked out anew each round, since
        // the layer removed may have been another's nearest match.
        shown.erase(std::ranges::min_element(shown, {}, [&](int layer) {
            return std::pow(areas[layer], 0.25) * _layerContrasts[layer] *
                   difference(layer, mostAlike(layer, layer));
        }));
    }
    // Channels are positions in the shown list. If it holds 0, 2, 3 and 5, layer 3 gets channel 2,
    // and layer 4 takes the channel of the one most like it.
    for (int layer = 0; layer < std::ssize(_layerColors); ++layer) {
        auto channel = std::ranges::find(shown, layer);
        if (channel == shown.end()) channel = std::ranges::find(shown, mostAlike(layer, layer));
        _layerChannels.push_back(static_cast<int>(channel - shown.begin()));
    }
    return shown;
}

void GroundPainter::PackGrain(const Image& picture, float tileSize, int channel) {
    // A whole number of repeats lets the grain wrap without a seam. If the largest tile is 8
    // metres, one of 2 metres repeats 4 times.
    const int repeats = std::clamp(RoundToInt(_grainSize / tileSize), 1, 8);
    const Image tile = picture.Resized(Int2(GrainResolution));
    const float mean = std::max(Luminance(tile.AverageColor()), 0.01f);
    for (int y = 0; y < GrainResolution; ++y) {
        for (int x = 0; x < GrainResolution; ++x) {
            const Pixel pixel =
                tile.At(x * repeats % GrainResolution, y * repeats % GrainResolution);
            // Dividing by the mean leaves only the pattern, centred on 0.5; a luminance of 0.3
            // over a mean of 0.2 gives 0.75.
            _grain.At(x, y).*ChannelOf[channel] =
                Pixel::Byte(0.5f * Luminance(pixel.ToColor()) / mean);
        }
    }
}

void GroundPainter::Light(const TerrainData& terrain, Vec3 toSun) {
    for (int z = 0; z < _ground.Height(); ++z) {
        for (int x = 0; x < _ground.Width(); ++x) {
            const Vec3 point = FromGround(CellCenter({x, z}, _ground.Width(), _size));
            _ground.At(x, z).a = Pixel::Byte(Dot(terrain.heights.NormalAt(point), toSun));
        }
    }
}

/// Darkens a soft-edged capsule.
void GroundPainter::Shade(Vec3 from, Vec3 to, float radius) {
    const Vec2 start = ToGround(from);
    const Vec2 line = ToGround(to) - start;
    const Int2 first = CellAt(glm::min(start, start + line) - radius, _ground.Width(), _size);
    const Int2 last = CellAt(glm::max(start, start + line) + radius, _ground.Width(), _size);
    const Patch patch = Patch{first, last - first + 1}.ClippedTo(_ground.Width());
    for (int z = patch.origin.y; z < patch.origin.y + patch.size.y; ++z) {
        for (int x = patch.origin.x; x < patch.origin.x + patch.size.x; ++x) {
            const Vec2 offset = CellCenter({x, z}, _ground.Width(), _size) - start;
            // The share of the line nearest to this texel. Clamping rounds the ends, and the floor
            // covers a line of no length, as under a sun straight above, which leaves a disc.
            const float along = Clamp01(glm::dot(offset, line) / std::max(SqrLength(line), 1e-4f));
            const float cover =
                1.0f - SmoothStep(radius * 0.4f, radius, Length(offset - line * along));
            std::uint8_t& sunshine = _ground.At(x, z).a;
            // Shades multiply, so overlapping trees darken further: full cover takes 200 to about
            // 80, and a second to about 32.
            sunshine = static_cast<std::uint8_t>(sunshine * (1.0f - cover * ShadeDepth));
        }
    }
}

} // namespace engine
