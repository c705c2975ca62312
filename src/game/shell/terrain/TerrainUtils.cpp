/*
 * Adjusts how the active terrain is drawn and marks it at run time. `TuneTerrain` turns a level
 * into a row of numbers and passes them to the setters, or starts a routine that calls it again
 * once a terrain exists. `Splat` and `DigTrench` convert world positions to texels or samples by
 * subtracting the terrain's corner and dividing by the cell size. Functions look the terrain up at
 * each call and keep no state.
 */
#include "game/shell/terrain/TerrainUtils.h"

#include "engine/core/Log.h"
#include "engine/terrain/Terrain.h"
#include "game/velagui/VelaApplication.h"

#include <set>

namespace Zelkova::TerrainUtils {

using namespace engine;

namespace {

struct Fidelity {
    int detailLayers;
    float treeDistance;
    float billboardStart;
    int maxMeshTrees;
    float pixelError;
};

// The first number is how many detail layers survive, because `RemoveDetails` starts clearing at
// it: Low clears from layer 0 on, while High keeps layers 0 and 1.
Fidelity FidelityOf(TerrainFidelityLevel level) {
    switch (level) {
    case TerrainFidelityLevel::Low: return {0, 400.0f, 60.0f, 40, 200.0f};
    case TerrainFidelityLevel::Medium: return {1, 400.0f, 82.0f, 50, 150.0f};
    default: return {2, 800.0f, 100.0f, 75, 10.0f};
    }
}

constexpr int CraterLayer = 2;
constexpr float CraterStrength = 2.0f;

void AddWeight(SplatMap::Weights& weights, int layer, float amount) {
    weights.at(layer) += amount;
    // Scaling the four weights to a vector of length one makes the other layers fade as one grows:
    // (1, 0, 0, 0) plus 2 on layer 2 becomes about (0.45, 0, 0.89, 0).
    const Vec4 blend = Normalized(Vec4(weights[0], weights[1], weights[2], weights[3]));
    std::copy_n(&blend.x, Vec4::length(), weights.begin());
}

} // namespace

void TuneTerrain(TerrainFidelityLevel level) {
    if (!Terrain::Active()) {
        VelaApplication::Instance().StartApplicationRoutine(TuneTerrainWhenAvailable(level));
        return;
    }
    const Fidelity fidelity = FidelityOf(level);
    RemoveDetails(fidelity.detailLayers);
    SetTreeParams(fidelity.treeDistance, fidelity.billboardStart, fidelity.maxMeshTrees);
    SetPixelError(fidelity.pixelError);
}

Routine TuneTerrainWhenAvailable(TerrainFidelityLevel level) {
    co_await Until([] { return Terrain::Active() != nullptr; });
    TuneTerrain(level);
}

void RemoveDetails(int startIndex) {
    Terrain* const terrain = Terrain::Active();
    for (int layer = startIndex; terrain && layer < terrain->DetailLayerCount(); ++layer) {
        const int resolution = terrain->DetailDensity(layer).Resolution();
        // A fresh grid of the same resolution replaces the densities, so the layer itself remains
        // and layer numbers do not shift.
        terrain->SetDetailDensity(layer, Grid<std::uint8_t>(resolution));
    }
}

void SetTreeParams(float treesVisibleMaxDistance, float billboardStart, int maxMeshTrees) {
    Terrain* const terrain = Terrain::Active();
    if (!terrain) return;
    terrain->SetMaxMeshTrees(maxMeshTrees);
    terrain->SetTreeDistance(treesVisibleMaxDistance);
    terrain->SetBillboardDistance(billboardStart);
}

void SetPixelError(float pixelError) {
    Terrain* const terrain = Terrain::Active();
    if (!terrain) return;
    terrain->SetPixelError(pixelError);
    Log::Info("PE {}", pixelError);
}

Vec3 GetTerrainNormal(float x, float z) {
    const Terrain* const terrain = Terrain::Active();
    return terrain ? terrain->NormalAt({x, 0.0f, z}) : Axis::Up;
}

void OrientOnTerrain(SceneObject& object) {
    const Terrain* const terrain = Terrain::Active();
    if (!terrain) return;
    Vec3 position = object.Position();
    position.y = terrain->HeightAt(position);
    // The normal is taken at the object's own x and z, which the move to ground height leaves
    // unchanged.
    object.SetPose(position, FromToRotation(Axis::Up, GetTerrainNormal(position.x, position.z)));
}

void Splat(Vec3 pos, float radius, int layer, float amount) {
    Terrain* const terrain = Terrain::Active();
    if (!terrain || radius <= 0.0f || !terrain->Heights().Contains(pos)) return;

    SplatMap& splat = terrain->Splat();
    const float texelSize = terrain->Heights().Size() / static_cast<float>(splat.Resolution());
    // `radius` is the width of the whole patch here: 3 over texels of 0.5 gives a side of 6,
    // beginning 3 texels before the middle.
    const int side = CeilToInt(radius / texelSize);
    const Int2 middle(glm::floor(ToGround(pos - terrain->Heights().Corner()) / texelSize));
    const Patch patch{middle - side / 2, Int2(side)};

    std::vector<SplatMap::Weights> texels = splat.GetPatch(patch);
    for (int index = 0; index < std::ssize(texels); ++index) {
        // Texels are numbered row by row and mapped to a square from -1 towards 1. With a side of
        // 4, index 6 is column 2, row 1, which maps to (0, -0.5) and receives half the amount. At
        // a distance of 1 or more nothing is added.
        const Vec2 fromMiddle =
            Vec2(index % side, index / side) * 2.0f / static_cast<float>(side) - 1.0f;
        AddWeight(texels[index], layer, (1.0f - Clamp01(Length(fromMiddle))) * amount);
    }
    splat.SetPatch(patch, texels);
}

void DigCrater(Vec3 pos, float radius) {
    // The radius is doubled because `Splat` expects the full width.
    Splat(pos, 2.0f * radius, CraterLayer, CraterStrength);
}

void DigTrench(Vec3 pos, Vec3 direction, float depth, float length) {
    Terrain* const terrain = Terrain::Active();
    if (!terrain || length <= 0.0f) return;
    const HeightField& heights = terrain->Heights();
    const Vec3 middle = pos - heights.Corner();
    const Vec3 half = direction * length * 0.5f;

    // A positive length gives at least one step, so the division for `t` is never by zero.
    const int steps = CeilToInt(length / heights.Spacing());
    std::set<std::pair<int, int>> lowered;
    for (int step = 0; step <= steps; ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        const Vec3 point = Lerp(middle + half, middle - half, t) / heights.Spacing();
        const int x = FloorToInt(point.x);
        const int z = FloorToInt(point.z);
        // Neighbouring steps can land on the same sample. The set lowers it once, by the drop of
        // the step that got there first.
        if (!lowered.emplace(x, z).second) continue;
        // The drop rises evenly to the middle and falls again: at `t` = 0.25 it is half of
        // `depth`, at 0.5 all of it.
        const float drop = (1.0f - std::abs(2.0f * t - 1.0f)) * depth;
        terrain->SetHeightSample(x, z, heights.Sample(x, z) - drop);
    }
}

} // namespace Zelkova::TerrainUtils
