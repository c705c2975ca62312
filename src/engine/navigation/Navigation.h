#pragma once

#include "engine/navigation/AgentKind.h"
#include "engine/navigation/Crowd.h"
#include "engine/navigation/Footprint.h"
#include "engine/physics/Physics.h"
#include "engine/scene/System.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class NavigationAgent;
class NavigationData;
class NavigationMesh;
class NavigationObstacle;
class TypeRegistry;

/// Keeps the navigation meshes of the active `NavigationSurface` in step with the obstacles, and
/// moves the agents after each frame's routines.
class Navigation : public System {
public:
    /// The nearest point that this kind of agent can stand on, if one is within `maxDistance`.
    static std::optional<Vec3> NearestPoint(Vec3 point, float maxDistance, AgentKind kind);

    /// Where to head first on the way between two points, if both are near the mesh.
    static std::optional<Vec3> NextCorner(Vec3 from, Vec3 to, AgentKind kind);

    /// The fixed colliders on these layers are cut out of the meshes. To begin with, none are.
    static void SetSolidLayers(LayerMask layers);

    Navigation();
    ~Navigation() override;

    void Run(Phase phase) override;

private:
    friend class NavigationAgent;
    friend class NavigationObstacle;
    friend class NavigationSurface;

    /// The latest call holds.
    void Use(std::shared_ptr<const NavigationData> data);
    /// None without data. It has the holes of all that is in the way by now.
    NavigationMesh* MeshOf(AgentKind kind);
    void UpdateMeshes();
    void FindSolids();

    std::shared_ptr<const NavigationData> _data;
    std::vector<std::unique_ptr<NavigationMesh>> _meshes;
    LayerMask _solidLayers = 0;
    std::optional<unsigned> _solidsRevision;
    double _nextSolidsSearch = 0.0;
    std::vector<Footprint> _solids;
    bool _haveHolesChanged = false;
    std::vector<NavigationAgent*> _agents;
    Crowd _crowd;
    std::vector<NavigationObstacle*> _obstacles;
};

void RegisterNavigationTypes(TypeRegistry& types);

} // namespace engine
