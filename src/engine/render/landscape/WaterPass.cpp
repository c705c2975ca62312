/*
 * Draws a water sheet as one flat grid that follows the camera, dense nearby and coarse far off.
 * The constructor fixes the indices once, while each draw rebuilds the vertices around the viewer.
 * The bed's heights go into a texture beforehand, for the shader to read beside the noise.
 */
#include "engine/render/landscape/WaterPass.h"

#include "engine/render/gl/Lattice.h"

namespace engine::gl {
namespace {

/// The sheet is a grid whose lines lie this many metres to either side of the camera.
constexpr float GridLines[] = {-4000, -2000, -1000, -500, -250, -120, -60,  -25, 0,
                               25,    60,    120,   250,  500,  1000, 2000, 4000};
constexpr float NoBed = -1000.0f;

} // namespace

WaterPass::WaterPass(Device& device) : _device(device) {
    std::vector<std::uint32_t> indices;
    AddLattice(indices, Int2(std::size(GridLines)));
    _geometry.SetIndices(indices);
    SetBed(nullptr);
}

void WaterPass::SetBed(const HeightField* heights) {
    const int resolution = heights ? heights->Resolution() : 1;
    // Samples sit at texel centres, so the texture reaches half a spacing past the outermost ones
    // at either end.
    _bedSize = heights ? heights->Size() + heights->Spacing() : 1.0f;
    _bed.Edit();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, resolution, resolution, 0, GL_RED, GL_FLOAT,
                 heights ? heights->Samples().Cells().data() : &NoBed);
}

void WaterPass::Draw(const View& view, const Water& water) {
    const Vec3 center = water.Object().Position();
    const Vec3 half = FromGround(water.size * 0.5f);
    std::vector<Vec3> points;
    for (const float z : GridLines) {
        for (const float x : GridLines) {
            // Points beyond the water collapse onto its edge: with a half width of 100 and the
            // camera at the centre, the lines from 120 to 4000 all land on 100.
            points.push_back(
                glm::clamp(view.position + Vec3(x, 0.0f, z), center - half, center + half));
        }
    }
    _geometry.SetVertices(points);
    _device.Noise().Bind(Unit::Picture);
    _bed.Bind(Unit::Second);
    _device.Use("Water")
        .Set("bedSize", _bedSize)
        .Set("shallowColor", water.shallowColor)
        .Set("deepColor", water.deepColor)
        .Set("foam", water.foam);
    _device.SetState({.mix = DrawState::Mix::Alpha});
    _device.Draw(_geometry);
}

} // namespace engine::gl
