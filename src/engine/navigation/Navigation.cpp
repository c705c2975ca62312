#include "engine/navigation/Navigation.h"

#include "engine/navigation/NavigationAgent.h"
#include "engine/navigation/NavigationMesh.h"
#include "engine/navigation/NavigationObstacle.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/navigation/Route.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Workers.h"
#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeRegistry.h"

#include <chrono>
#include <future>

namespace engine {
namespace {

/// A solid that keeps moving would otherwise have tiles rebuilt in every frame.
constexpr double SecondsBetweenSolidsSearches = 0.5;
/// Agents step over what is lower than this, and pass under what begins above that.
constexpr float StepHeight = 0.3f;
constexpr float Headroom = 3.0f;
/// One new hole can spoil the paths of all agents. Those beyond this many wait a frame or more.
constexpr int RenewalsPerFrame = 4;
/// How often a frame that waits for its meshes offers to show the scenes meanwhile.
constexpr std::chrono::milliseconds WaitBetweenPictures{2};

bool IsInTheWay(const Collider& solid, const HeightField& ground) {
    const Bounds bounds = solid.WorldBounds();
    const float height = ground.HeightAt(bounds.Center());
    return bounds.max.y > height + StepHeight && bounds.min.y < height + Headroom;
}

} // namespace

Navigation::Navigation() = default;
Navigation::~Navigation() = default;

std::optional<Vec3> Navigation::NearestPoint(Vec3 point, float maxDistance, AgentKind kind) {
    const NavigationMesh* const mesh = World::Get<Navigation>().MeshOf(kind);
    if (!mesh) return std::nullopt;

    // On a slope the nearest ground lies along the normal, not straight below.
    const Vec3 normal = mesh->Ground().NormalAt(point);
    const Vec3 foot = point - normal * (normal.y * (point.y - mesh->Ground().HeightAt(point)));
    const auto location = mesh->Nearest(ToGround(foot), maxDistance);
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

void Navigation::SetSolidLayers(LayerMask layers) {
    Navigation& navigation = World::Get<Navigation>();
    navigation._solidLayers = layers;
    navigation._solidsRevision.reset();
}

void Navigation::Run(Phase phase) {
    if (phase != Phase::AfterRoutines || !_data) return;

    for (NavigationObstacle* const obstacle : _obstacles) {
        _haveHolesChanged |= obstacle->FollowObject();
    }
    UpdateMeshes();

    int renewalsLeft = RenewalsPerFrame;
    _crowd.Gather(_agents);
    for (std::size_t index = 0; index < _agents.size(); ++index) {
        NavigationAgent* const agent = _agents[index];
        if (agent->IsRouteOutdated() && renewalsLeft-- <= 0) continue;
        agent->Step(Time::Delta(), _crowd);
        _crowd.Follow(index);
    }
}

void Navigation::Use(std::shared_ptr<const NavigationData> data) {
    for (NavigationAgent* const agent : _agents) {
        agent->LeaveMesh();
    }
    _meshes.clear();
    _solidsRevision.reset();

    _data = std::move(data);
    if (!_data) return;
    for (const AgentKind kind : AgentKinds) {
        _meshes.push_back(std::make_unique<NavigationMesh>(_data, kind));
    }
}

NavigationMesh* Navigation::MeshOf(AgentKind kind) {
    if (!_data) return nullptr;
    UpdateMeshes();
    return _meshes[static_cast<std::size_t>(kind)].get();
}

// The first build waits for this too, by when the scene's buildings are there.
void Navigation::UpdateMeshes() {
    if (!_solidsRevision || Time::Precise() >= _nextSolidsSearch) FindSolids();
    if (!std::exchange(_haveHolesChanged, false)) return;

    std::vector<Footprint> holes = _solids;
    for (const NavigationObstacle* const obstacle : _obstacles) {
        if (obstacle->_hole) holes.push_back(*obstacle->_hole);
    }
    // The kinds' meshes share nothing that changes, so they are rebuilt side by side: the first
    // holes of a scene take the best part of a tenth of a second. Meanwhile the frame stands still
    // but the pictures may go on, and the game sees the same mesh as if nothing had been waited
    // for.
    std::vector<std::future<void>> builds;
    for (const auto& mesh : _meshes) {
        mesh->SetHoles(holes);
        builds.push_back(World::Get<Workers>().Start([&mesh] { mesh->RebuildStaleTiles(); }));
    }
    const SceneManager* const scenes = World::Find<SceneManager>();
    const bool mayShow = !scenes || !scenes->IsChanging();
    for (std::future<void>& build : builds) {
        while (mayShow && build.wait_for(WaitBetweenPictures) != std::future_status::ready) {
            World::Current().WorkersBusy.Raise();
        }
        build.get();
    }
}

void Navigation::FindSolids() {
    const unsigned revision = Physics::FixedRevision(_solidLayers);
    if (std::exchange(_solidsRevision, revision) == revision) return;

    _solids.clear();
    for (const Collider* const solid : Physics::FixedColliders(_solidLayers)) {
        if (!IsInTheWay(*solid, _data->Ground())) continue;
        const SceneObject& object = solid->Object();
        const Bounds box = solid->LocalBounds();
        _solids.push_back(Footprint::OfBox(object.PointToWorld(box.Center()), object.Rotation(),
                                           box.Size() * object.Scale()));
    }
    _haveHolesChanged = true;
    _nextSolidsSearch = Time::Precise() + SecondsBetweenSolidsSearches;
}

void RegisterNavigationTypes(TypeRegistry& types) {
    types.Add<NavigationAgent, NavigationObstacle, NavigationSurface>();
}

} // namespace engine
