/*
 * Scatters small plants around the camera and draws them as one mesh of upright cards. Draw has
 * Sow collect the plants of each detail layer, keeps the nearest, turns each into four corners and
 * uploads them. The lists are members, so their memory is reused from one draw to the next.
 */
#include "engine/render/landscape/GrassPass.h"

#include "engine/core/Random.h"

namespace engine::gl {
namespace {

/// The nearest are kept.
constexpr std::size_t MostPlants = 3000;

} // namespace

GrassPass::GrassPass(Device& device, std::vector<std::shared_ptr<const Texture>> textures)
    : _device(device), _sources(std::move(textures)) {}

void GrassPass::Draw(const View& view, const TerrainData& terrain, const GroundPainter& ground,
                     float range) {
    _plants.clear();
    for (std::size_t i = 0; i < _sources.size(); ++i) {
        Sow(view, terrain.heights, terrain.details[i], _textures.LayerOf(_sources[i].get()), range);
    }
    if (_plants.empty()) return;
    std::ranges::sort(_plants, {}, &Plant::distance);
    if (_plants.size() > MostPlants) {
        // Read before the cut: the range shrinks to the first plant dropped. If 5000 are found
        // within 60 metres and number 3001 stands at 40, the shader gets 40.
        range = _plants[MostPlants].distance;
        _plants.resize(MostPlants);
    }

    _corners.clear();
    for (const Plant& plant : _plants) {
        // Square to both the line of sight and up, so the card turns about its stem to face the
        // camera.
        const Vec3 right = Normalized(Cross(Axis::Up, plant.root - view.position)) * plant.size.x;
        const Pixel soil = ground.GroundAt(plant.root);
        for (const Vec2& corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
            _corners.push_back({{plant.root + right * (corner.x - 0.5f), plant.size.y * corner.y},
                                {corner, plant.layer},
                                soil});
        }
    }
    _geometry.SetVertices(_corners);
    _geometry.SetQuadIndices(_plants.size());
    _textures.Bind(Unit::Picture);
    _device.Use("Grass", {When(_device.HasShadows(), "SHADOWED")}).Set("range", range);
    _device.SetState({.isTwoSided = true});
    _device.Draw(_geometry);
}

void GrassPass::Sow(const View& view, const HeightField& heights, const DetailLayer& detail,
                    float layer, float range) {
    const int resolution = detail.density.Resolution();
    const float cellSize = heights.Size() / static_cast<float>(resolution);
    const Int2 first = CellAt(ToGround(view.position) - range, resolution, heights.Size());
    const Int2 last = CellAt(ToGround(view.position) + range, resolution, heights.Size());
    const Patch patch = Patch{first, last - first + 1}.ClippedTo(resolution);
    for (int z = patch.origin.y; z < patch.origin.y + patch.size.y; ++z) {
        for (int x = patch.origin.x; x < patch.origin.x + patch.size.x; ++x) {
            // Seeded by the cell, so that each plant is found in the same place every time.
            RandomSource random((z * resolution + x) * 0x9E3779B9ull +
                                static_cast<unsigned>(layer));
            for (int i = 0; i < detail.density.At(x, z); ++i) {
                // A plant's random numbers are drawn before it can be skipped; otherwise the view
                // would change where later plants of the cell stand.
                const Vec2 offset{random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f)};
                const Vec2 size = detail.size * random.Range(0.7f, 1.25f);
                Vec3 root =
                    FromGround(CellCenter({x, z}, resolution, heights.Size()) + offset * cellSize);
                root.y = heights.HeightAt(root);
                const float distance = Distance(root, view.position);
                // A sphere of this radius about the root holds the whole card: 0.6 by 0.8 gives
                // 1.0, and the farthest corner is about 0.85 away.
                if (distance > range || !view.frustum.Touches(root, Length(size))) continue;
                _plants.push_back({root, size, distance, layer});
            }
        }
    }
}

} // namespace engine::gl
