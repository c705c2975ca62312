#pragma once

#include "engine/navigation/NavigationMesh.h"

#include <recastnavigation/DetourPathCorridor.h>

namespace engine {

/// A point on a navigation mesh and, once planned, the way from it to a destination. All points
/// are as seen from above.
class Route {
public:
    /// How far from the mesh a point may lie and still be put onto it.
    static constexpr float Reach = 10.0f;

    /// `mesh` outlives the route.
    Route(NavigationMesh& mesh, const NavigationMesh::Location& start);

    const NavigationMesh& Mesh() const { return _mesh; }
    Vec2 Position() const;
    bool HasPath() const { return _destination.has_value(); }

    /// Plans the way to `destination`, or as near to it as the mesh leads. False, with the path
    /// unchanged, when no mesh is within reach of it.
    bool Plan(Vec2 destination);
    void DropPath();

    /// Moves toward `point`, sliding along edges. The path is kept.
    void Slide(Vec2 point);
    /// As `Slide`, but crosses a hole when `point` lies beyond it.
    void Follow(Vec2 point);

    /// Where to head for now; the end of the path when that is in plain sight.
    Vec2 NextCorner() const { return _corner; }
    bool IsOnLastLeg() const { return _lengthAfterCorner == 0.0f; }
    float RemainingDistance() const;
    /// Finds the next corner anew, after the position has strayed from the line to it.
    void FindCorner();
    /// Takes any short cuts that have come into sight.
    void Straighten();

    /// Whether the mesh has changed under the route, or in a way that may open a better end.
    bool IsOutdated();
    /// Gets back onto the mesh and plans again. False when no mesh is within reach any more.
    bool Renew();

private:
    void Restart(const NavigationMesh::Location& start);
    std::span<const Vec3> Corners(int maxCount);

    NavigationMesh& _mesh;
    unsigned _meshRevision;
    dtPathCorridor _corridor;
    std::optional<Vec2> _destination;
    bool _fallsShort = false;
    std::vector<Vec3> _corners;
    Vec2 _corner{};
    float _lengthAfterCorner = 0.0f;
};

} // namespace engine
