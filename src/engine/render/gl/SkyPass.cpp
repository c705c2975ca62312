/*
 * Draws the sky in two layers: a fixed dome built once in the constructor, then a band of hill
 * ridges shaped by the weather. Draw does the dome first and the hills second, skips the hills
 * when they have no height, and keeps the hill mesh until the weather it was built for changes.
 */
#include "engine/render/gl/SkyPass.h"

#include "engine/core/Noise.h"
#include "engine/render/gl/Lattice.h"

namespace engine::gl {
namespace {

struct SkyVertex {
    Vec3 direction;
    float clarity = 0.0f;
};

struct Ridge {
    /// As a share of the weather's hill height.
    float height;
    /// About how many summits there are in one radian.
    float ruggedness;
    float clarity;
};

/// From far to near.
constexpr Ridge Ridges[] = {{1.5f, 3.0f, 0.32f}, {1.0f, 4.2f, 0.46f}, {0.55f, 6.0f, 0.6f}};
constexpr int RidgeSteps = 240;

/// Close together near the horizon, where the colour changes fastest.
constexpr float DomeElevations[] = {-90, -20, 0, 2, 4, 7, 10, 14, 19, 25, 32, 40, 50, 62, 75, 90};
constexpr int DomeSteps = 40;

float RidgeHeight(const Weather& weather, int ridge, Vec3 direction) {
    // Noise is sampled around a circle and not along an angle, so the ridge meets itself after a
    // full turn.
    const Vec3 point = direction * Ridges[ridge].ruggedness + 20.0f;
    const float shape = std::max(FractalNoise(point.x, point.z, 4, ridge) * 2.2f - 0.45f, 0.05f);
    // Half of the gap's width lies on each side of its heading. A gap 60 wide leaves no hills up
    // to 30 from its middle, and they are back at full height at 55.
    const float pastGap =
        std::abs(DeltaAngle(Heading(direction), weather.hillGap.x)) - weather.hillGap.y * 0.5f;
    const float presence = weather.hillGap.y > 0.0f ? SmoothStep(0.0f, 25.0f, pastGap) : 1.0f;
    return weather.hillHeight * DegToRad * Ridges[ridge].height * shape * presence;
}

} // namespace

SkyPass::SkyPass(Device& device) : _device(device) {
    std::vector<SkyVertex> vertices;
    for (const float elevation : DomeElevations) {
        // The last step repeats the first direction, which closes the dome with 41 points a ring.
        for (int step = 0; step <= DomeSteps; ++step) {
            vertices.push_back({Compass(float(step) / DomeSteps) * std::cos(elevation * DegToRad) +
                                Axis::Up * std::sin(elevation * DegToRad)});
        }
    }
    std::vector<std::uint32_t> indices;
    AddLattice(indices, {DomeSteps + 1, std::size(DomeElevations)});
    _dome.SetVertices(vertices);
    _dome.SetIndices(indices);
}

void SkyPass::Draw(const Weather& weather) {
    _device.SetState({});
    _device.Noise().Bind(Unit::Picture);
    _device.Use("Sky").Set("cloudColor", weather.cloudColor).Set("cloudShade", weather.cloudShade);
    _device.Draw(_dome);

    if (weather.hillHeight <= 0.0f) return;
    // Nothing is stored before the first build, and an empty value counts as different, so the
    // first draw with hills builds them.
    if (_hillsWeather != weather) BuildHills(weather);
    _device.Use("Sky", {"HILLS"}).Set("hillColor", weather.hillColor);
    _device.Draw(_hills);
}

void SkyPass::BuildHills(const Weather& weather) {
    // Thick air swallows the ridges as it does everything else.
    const float visibility = Clamp01(weather.hazeDistance / Weather().hazeDistance);
    std::vector<SkyVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (int ridge = 0; ridge < std::ssize(Ridges); ++ridge) {
        // Indices start at the vertices already present, so this comes before the ridge adds its
        // own: the second ridge starts at 2 * 241 = 482.
        AddLattice(indices, {2, RidgeSteps + 1}, vertices.size());
        for (int step = 0; step <= RidgeSteps; ++step) {
            const Vec3 foot = Compass(float(step) / RidgeSteps);
            const float clarity = Ridges[ridge].clarity * visibility;
            vertices.push_back({foot + Axis::Up * RidgeHeight(weather, ridge, foot), clarity});
            vertices.push_back({foot - Axis::Up * 0.012f, clarity * 0.3f});
        }
    }
    _hills.SetVertices(vertices);
    _hills.SetIndices(indices);
    _hillsWeather = weather;
}

} // namespace engine::gl
