/*
 * Draws the ground in three lots: near triangles with detail, far ones without, and a fixed apron
 * of rings around them. The vertices and maps are uploaded whole at construction; after that
 * `Draw` replaces only the triangle indices, and `Update` only those patches of the maps that a
 * splat change touched. `Update` has to come before `Draw` for a change to show in the same frame.
 */
#include "engine/render/landscape/GroundPass.h"

#include "engine/render/gl/Lattice.h"

namespace engine::gl {
namespace {

struct ApronRing {
    /// Times the terrain's own size.
    float scale;
    /// Metres below the terrain's edge.
    float drop;
};

/// The first is tucked under the terrain, so that no gap shows.
constexpr ApronRing ApronRings[] = {{0.97f, 4.0f}, {1.0f, 0.2f}, {1.2f, 0.0f}, {1.5f, 0.0f},
                                    {2.0f, 0.0f},  {3.0f, 0.0f}, {5.0f, 0.0f}, {9.0f, 0.0f}};
constexpr int ApronSteps = 128;

} // namespace

// The count of painted changes starts at what `terrain` holds, so the painter must have been made
// from that same state, or changes in between would never be painted.
GroundPass::GroundPass(Device& device, const TerrainData& terrain, GroundPainter painter,
                       TerrainMesher mesher)
    : _device(device), _size(terrain.heights.Size()), _painter(std::move(painter)),
      _mesher(std::move(mesher)), _paintedChanges(terrain.splat.Changes().size()) {
    _surface.SetVertices(_mesher.Positions());
    BuildApron(terrain.heights);
    _ground.Upload(_painter.Ground());
    _weights.Upload(_painter.Weights());
    _grain.Upload(_painter.Grain());
    // Ground is seen at a glancing angle, where the usual level would be a blur.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -1.0f);
}

void GroundPass::Update(const TerrainData& terrain) {
    const std::vector<Patch>& changes = terrain.splat.Changes();
    for (; _paintedChanges < changes.size(); ++_paintedChanges) {
        const Patch patch = _painter.Repaint(terrain, changes[_paintedChanges]);
        _ground.Upload(_painter.Ground(), {patch.origin, patch.size});
        _weights.Upload(_painter.Weights(), {patch.origin, patch.size});
    }
}

void GroundPass::Draw(const View& view, float pixelError, float detailRange) {
    // The selection is the mesher's own and the next `Select` overwrites it.
    const TerrainMesher::Selection& selection = _mesher.Select(view, pixelError, detailRange);
    _device.SetState({});
    _ground.Bind(Unit::Picture);
    _weights.Bind(Unit::Second);
    _grain.Bind(Unit::Third);

    UseProgram(true, detailRange);
    _surface.SetIndices(selection.near);
    _device.Draw(_surface);

    UseProgram(false, detailRange);
    _surface.SetIndices(selection.far);
    _device.Draw(_surface);
    _device.Draw(_apron);
}

void GroundPass::BuildApron(const HeightField& heights) {
    std::vector<Vec3> points;
    for (const ApronRing ring : ApronRings) {
        // The last step falls on the first again and closes the ring, hence 129 points for 128
        // steps.
        for (int step = 0; step <= ApronSteps; ++step) {
            const Vec3 outward = Compass(float(step) / ApronSteps);
            // Dividing by the larger component pushes the circle out to the square: at a size of
            // 1000, the direction (0.6, 0.8) lands on (375, 500).
            const Vec3 edge =
                outward / std::max(std::abs(outward.x), std::abs(outward.z)) * _size * 0.5f;
            // Rings beyond the edge take the edge's height, so the apron runs on level from there.
            const float height = heights.HeightAt(edge * std::min(ring.scale, 1.0f)) - ring.drop;
            points.push_back(edge * ring.scale + Axis::Up * height);
        }
    }
    std::vector<std::uint32_t> indices;
    AddLattice(indices, {ApronSteps + 1, std::size(ApronRings)});
    _apron.SetVertices(points);
    _apron.SetIndices(indices);
}

void GroundPass::UseProgram(bool isNear, float detailRange) {
    _device
        .Use("Terrain",
             {When(isNear, "DETAILED"), When(isNear && _device.HasShadows(), "SHADOWED")})
        .Set("terrainSize", _size)
        .Set("detailRange", detailRange)
        .Set("detailTiling", 1.0f / _painter.GrainSize())
        .Set("mapTexel", 1.0f / static_cast<float>(_painter.Ground().Width()));
}

} // namespace engine::gl
