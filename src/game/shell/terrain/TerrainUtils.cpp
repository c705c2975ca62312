#include "game/shell/terrain/TerrainUtils.h"

#include "engine/terrain/Terrain.h"

namespace Zelkova::TerrainUtils {

using namespace engine;

namespace {

constexpr int CraterLayer = 2;
constexpr float CraterStrength = 2.0f;

void AddWeight(SplatMap::Weights& weights, int layer, float amount) {
    weights.at(layer) += amount;
    const Vec4 blend = Normalized(Vec4(weights[0], weights[1], weights[2], weights[3]));
    std::copy_n(&blend.x, Vec4::length(), weights.begin());
}

} // namespace

Vec3 GetTerrainNormal(float x, float z) {
    const Terrain* const terrain = Terrain::Active();
    return terrain ? terrain->NormalAt({x, 0.0f, z}) : Axis::Up;
}

void OrientOnTerrain(SceneObject& object) {
    const Terrain* const terrain = Terrain::Active();
    if (!terrain) return;
    Vec3 position = object.Position();
    position.y = terrain->HeightAt(position);
    object.SetPose(position, FromToRotation(Axis::Up, GetTerrainNormal(position.x, position.z)));
}

void Splat(Vec3 pos, float radius, int layer, float amount) {
    Terrain* const terrain = Terrain::Active();
    if (!terrain || radius <= 0.0f || !terrain->Heights().Contains(pos)) return;

    SplatMap& splat = terrain->Splat();
    const float texelSize = terrain->Heights().Size() / static_cast<float>(splat.Resolution());
    const int side = CeilToInt(radius / texelSize);
    const Int2 middle(glm::floor(ToGround(pos - terrain->Heights().Corner()) / texelSize));
    const Patch patch{middle - side / 2, Int2(side)};

    std::vector<SplatMap::Weights> texels = splat.GetPatch(patch);
    for (int index = 0; index < std::ssize(texels); ++index) {
        const Vec2 fromMiddle =
            Vec2(index % side, index / side) * 2.0f / static_cast<float>(side) - 1.0f;
        AddWeight(texels[index], layer, (1.0f - Clamp01(Length(fromMiddle))) * amount);
    }
    splat.SetPatch(patch, texels);
}

void DigCrater(Vec3 pos, float radius) {
    Splat(pos, 2.0f * radius, CraterLayer, CraterStrength);
}

} // namespace Zelkova::TerrainUtils
