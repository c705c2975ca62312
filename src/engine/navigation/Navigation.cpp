#include "engine/navigation/Navigation.h"

#include "engine/navigation/NavigationAgent.h"
#include "engine/navigation/NavigationMesh.h"
#include "engine/navigation/NavigationObstacle.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/navigation/Route.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeRegistry.h"

namespace engine {

Navigation::Navigation() = default;
Navigation::~Navigation() = default;

std::optional<Vec3> Navigation::NearestPoint(Vec3 point, float maxDistance, AgentKind kind) {
    const NavigationMesh* const mesh = World::Get<Navigation>().MeshOf(kind);
    const auto location = mesh ? mesh->Nearest(ToGround(point), maxDistance) : std::nullopt;
    if (!location) return std::nullopt;

    const Vec3 nearest{location->point.x, mesh->Ground().HeightAt(location->point),
                       location->point.z};
    if (Distance(nearest, point) > maxDistance) return std::nullopt;
    return nearest;
}

std::optional<Vec3> Navigation::NextCorner(Vec3 from, Vec3 to, AgentKind kind) {
    NavigationMesh* const mesh = World::Get<Navigation>().MeshOf(kind);
    const auto start = mesh ? mesh->Nearest(ToGround(from), Route::Reach) : std::nullopt;
    if (!start) return std::nullopt;

    Route route(*mesh, *start);
    if (!route.Plan(ToGround(to))) return std::nullopt;
    const Vec3 corner = FromGround(route.NextCorner());
    return Vec3(corner.x, mesh->Ground().HeightAt(corner), corner.z);
}

void Navigation::Run(Phase phase) {
    if (phase != Phase::AfterRoutines || !_data) return;

    CutOutSolids();
    for (NavigationObstacle* const obstacle : _obstacles) {
        obstacle->UpdateHole();
    }
    for (const auto& mesh : _meshes) {
        mesh->RebuildStaleTiles();
    }
    for (NavigationAgent* const agent : _agents) {
        agent->Step(Time::Delta(), _agents);
    }
}

void Navigation::Use(std::shared_ptr<const NavigationData> data, std::uint32_t solidLayers) {
    for (NavigationAgent* const agent : _agents) {
        agent->LeaveMesh();
    }
    for (NavigationObstacle* const obstacle : _obstacles) {
        obstacle->CloseHole();
    }
    _meshes.clear();
    _solidHoles.clear();
    _solidsRevision.reset();

    _data = std::move(data);
    _solidLayers = solidLayers;
    if (!_data) return;
    for (const AgentKind kind : AgentKinds) {
        _meshes.push_back(std::make_unique<NavigationMesh>(_data, kind));
    }
}

NavigationMesh* Navigation::MeshOf(AgentKind kind) {
    if (!_data) return nullptr;
    NavigationMesh& mesh = *_meshes[static_cast<std::size_t>(kind)];
    // The first build waits until it is needed, when the scene's buildings are there too.
    if (mesh.Revision() == 0) {
        CutOutSolids();
        mesh.RebuildStaleTiles();
    }
    return &mesh;
}

int Navigation::SetHole(int id, const Footprint& footprint) {
    if (id == 0) id = ++_lastHoleId;
    for (const auto& mesh : _meshes) {
        mesh->SetHole(id, footprint);
    }
    return id;
}

void Navigation::RemoveHole(int id) {
    for (const auto& mesh : _meshes) {
        mesh->RemoveHole(id);
    }
}

void Navigation::CutOutSolids() {
    const unsigned revision = Physics::FixedRevision(_solidLayers);
    if (std::exchange(_solidsRevision, revision) == revision) return;

    for (const int id : std::exchange(_solidHoles, {})) {
        RemoveHole(id);
    }
    for (const Collider* const solid : Physics::FixedColliders(_solidLayers)) {
        const SceneObject& object = solid->Object();
        const Bounds box = solid->LocalBounds();
        _solidHoles.push_back(
            SetHole(0, Footprint::OfBox(object.PointToWorld(box.Center()), object.Rotation(),
                                        box.Size() * glm::abs(object.Scale()))));
    }
}

void RegisterNavigationTypes(TypeRegistry& types) {
    types.Add<NavigationAgent, NavigationObstacle, NavigationSurface>();
}

} // namespace engine
