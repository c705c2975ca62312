#include "engine/terrain/TerrainFooting.h"

#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/terrain/Terrain.h"

namespace engine {

void TerrainFooting::Describe(TypeBuilder<TerrainFooting>& type) {
    type.Starts(StartOrder::Ground);
}

void TerrainFooting::OnCreated() {
    // This runs before any collider is placed, and so before the scene's terrain is the active one.
    const auto* const terrain = FindInScenes<Terrain>();
    if (!terrain) return;

    for (SceneObject* const child : Object().Children()) {
        Vec3 position = child->Position();
        position.y = terrain->HeightAt(position) + child->LocalPosition().y;
        child->SetPosition(position);
    }
}

} // namespace engine
