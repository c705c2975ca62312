#include "game/scenario/bundle/ScenarioTerrainUtils.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Scenes.h"
#include "engine/terrain/Terrain.h"

namespace Zelkova::ScenarioTerrainUtils {

using namespace engine;

namespace {

constexpr const char* BoundaryName = "Scenario Boundary";
constexpr float BoundsHeight = 1000.0f;
constexpr Vec3 PlayableShare{0.7f, 1.0f, 0.7f};
constexpr float ClampMargin = 10.0f;

Ref<BoxCollider> boundariesCollider;

} // namespace

void PositionOnTerrain(const Terrain& terrain, SceneObject& placed) {
    const Vec3 position = placed.Position();
    placed.SetPosition({position.x, terrain.HeightAt(position), position.z});
}

Vec3 GetTerrainNormal(const Terrain& terrain, float x, float z) {
    return terrain.NormalAt({x, 0.0f, z});
}

void OrientOnTerrain(const Terrain& terrain, SceneObject& placed) {
    PositionOnTerrain(terrain, placed);
    const Vec3 normal = GetTerrainNormal(terrain, placed.Position().x, placed.Position().z);
    placed.SetRotation(FromToRotation(placed.Up(), normal) * placed.Rotation());
}

Bounds GetTerrainBounds() {
    const Terrain* const terrain = Terrain::Active();
    if (!terrain) return {};
    const float side = terrain->Heights().Size();
    return Bounds::Around(Vec3(), {side, BoundsHeight, side});
}

BoxCollider& GetScenarioBoundary() {
    if (boundariesCollider) return *boundariesCollider;
    if (SceneObject* const authored = Scenes::FindObject(BoundaryName)) {
        boundariesCollider = authored->Find<BoxCollider>();
        if (!boundariesCollider) DestroyNow(*authored);
    }
    if (!boundariesCollider) {
        boundariesCollider = &SceneObject::Create(BoundaryName).Add<BoxCollider>();
        boundariesCollider->SetTrigger(true);
    }
    return *boundariesCollider;
}

Vec3 ClampPositionToBoundaries(Vec3 position) {
    const Bounds terrain = GetTerrainBounds();
    if (terrain.IsEmpty()) return position;

    BoxCollider& boundary = GetScenarioBoundary();
    boundary.SetSize(terrain.Size() * PlayableShare);
    boundary.SetCenter(terrain.Center());
    if (boundary.WorldBounds().Contains(position)) return position;

    const Vec3 nearest = boundary.ClosestPoint(position);
    return nearest + Normalized(nearest - position) * ClampMargin;
}

} // namespace Zelkova::ScenarioTerrainUtils
