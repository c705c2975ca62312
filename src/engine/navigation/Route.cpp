/*
 * Keeps a position on the mesh together with a Detour corridor, the chain of polygons that leads
 * from it to the target. Plan fills the corridor, Slide and Follow move its near end, and
 * FindCorner reads from it where to head next and how much way is left. After the mesh changes,
 * IsOutdated says whether the corridor still holds, and Renew puts the position back onto the mesh
 * and plans again to the same destination.
 */
#include "engine/navigation/Route.h"

#include <new>

namespace engine {
namespace {

/// A path across the largest map has about a tenth as many.
constexpr int MaxPolygons = 8192;
constexpr int MaxCorners = 1024;
constexpr int ShortCutCorners = 5;
/// Detour's own tolerance: a corner this near has been reached.
constexpr float CornerReached = 0.01f;

Vec2 GroundPoint(const float* point) {
    return {point[0], point[2]};
}

} // namespace

Route::Route(NavigationMesh& mesh, const NavigationMesh::Location& start)
    : _mesh(mesh), _meshRevision(mesh.Revision()), _corners(MaxCorners) {
    // Detour wants a path to be shorter than the corridor's capacity, so the spare entry makes
    // room for a full MaxPolygons.
    if (!_corridor.init(MaxPolygons + 1)) throw std::bad_alloc();
    _corridor.reset(start.polygon, &start.point.x);
}

Vec2 Route::Position() const {
    return GroundPoint(_corridor.getPos());
}

bool Route::Plan(Vec2 destination) {
    auto end = _mesh.Nearest(destination, Reach);
    if (!end) return false;

    dtNavMeshQuery& query = _mesh.Query();
    const dtPolyRef start = _corridor.getFirstPoly();
    std::array<dtPolyRef, MaxPolygons> path;
    int count = 0;
    // A search prefers the middles of edges and would kink a path that can be straight.
    float hitAt = 0.0f;
    Vec3 normal;
    query.raycast(start, _corridor.getPos(), &end->point.x, &_mesh.Filter(), &hitAt, &normal.x,
                  path.data(), &count, MaxPolygons);
    // A ray that gets through reports FLT_MAX, and the polygons it crossed already are the path.
    // One stopped by an edge at 40 percent of the way reports 0.4, and a search takes over.
    if (hitAt < 1.0f) {
        query.findPath(start, end->polygon, _corridor.getPos(), &end->point.x, &_mesh.Filter(),
                       path.data(), &count, MaxPolygons);
    }
    if (count == 0) return false;

    // When the end cannot be reached, the search stops at the polygon nearest to it, so the target
    // is the end pulled onto the last polygon of the path.
    Vec3 target;
    query.closestPointOnPolyBoundary(path[count - 1], &end->point.x, &target.x);
    _corridor.setCorridor(&target.x, path.data(), count);
    _destination = destination;
    // Measured from the destination asked for, not from the point on the mesh: one that lies 2 m
    // off the mesh falls short by 2 m, and so the next change of the mesh makes the route plan
    // again.
    _fallsShort = Distance(target, FromGround(destination)) > CornerReached;
    Straighten();
    return true;
}

void Route::DropPath() {
    _destination.reset();
    _fallsShort = false;
    const Vec3 position = FromGround(Position());
    _corridor.reset(_corridor.getFirstPoly(), &position.x);
}

void Route::Slide(Vec2 point) {
    const Vec3 target = FromGround(point);
    _corridor.movePosition(&target.x, &_mesh.Query(), &_mesh.Filter());
    // The corridor would otherwise grow into a trail back to where the last path ended.
    if (!HasPath()) DropPath();
}

void Route::Follow(Vec2 point) {
    constexpr float Slack = 0.5f;
    Slide(point);
    const float miss = Length(point - Position());
    // A jump has to gain at least Slack. If sliding ends 3 m short of the point, mesh is sought
    // within 2.5 m of it, so small misses along an edge do not cause a new plan.
    const auto nearer = miss > Slack ? _mesh.Nearest(point, miss - Slack) : std::nullopt;
    if (nearer) Restart(*nearer);
    if (HasPath()) FindCorner();
}

float Route::RemainingDistance() const {
    return HasPath() ? Length(_corner - Position()) + _lengthAfterCorner : 0.0f;
}

void Route::FindCorner() {
    const std::span<const Vec3> corners = Corners(MaxCorners);
    _corner = corners.empty() ? Position() : ToGround(corners.front());
    _lengthAfterCorner = 0.0f;
    // With corners 3 m ahead, then 4 m and 5 m further on, this adds up to 9 m and leaves 12 m in
    // all. With a single corner it stays exactly zero, which IsOnLastLeg relies on.
    for (std::size_t i = 1; i < corners.size(); ++i) {
        _lengthAfterCorner += Distance(corners[i - 1], corners[i]);
    }
}

void Route::Straighten() {
    // The first corner found is the position itself, which Corners drops, hence one more.
    const std::span<const Vec3> corners = Corners(ShortCutCorners + 1);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        // A ray at a corner itself would end on the very edge of the mesh.
        for (const float share : {0.5f, 0.98f}) {
            const Vec3 point = Lerp(corners[i - 1], corners[i], share);
            const float distance = Length(ToGround(point) - Position());
            _corridor.optimizePathVisibility(&point.x, distance, &_mesh.Query(), &_mesh.Filter());
        }
    }
    FindCorner();
}

bool Route::IsOutdated() {
    if (_meshRevision == _mesh.Revision()) return false;
    if (_fallsShort || !_corridor.isValid(MaxPolygons, &_mesh.Query(), &_mesh.Filter()))
        return true;
    // Noted only when the route still holds. Otherwise it stays outdated until Restart plans it
    // anew.
    _meshRevision = _mesh.Revision();
    return false;
}

bool Route::Renew() {
    const auto start = _mesh.Nearest(Position(), Reach);
    if (start) Restart(*start);
    return start.has_value();
}

void Route::Restart(const NavigationMesh::Location& start) {
    _meshRevision = _mesh.Revision();
    // Has to come before Plan, which starts from the corridor's first polygon and position.
    _corridor.reset(start.polygon, &start.point.x);
    if (!_destination || !Plan(*_destination)) DropPath();
}

// The result points into _corners and lasts until the next call. maxCount must not exceed
// MaxCorners, the size of that buffer.
std::span<const Vec3> Route::Corners(int maxCount) {
    int count = 0;
    _mesh.Query().findStraightPath(_corridor.getPos(), _corridor.getTarget(), _corridor.getPath(),
                                   _corridor.getPathCount(), &_corners[0].x, nullptr, nullptr,
                                   &count, maxCount);
    std::span<const Vec3> corners = std::span(_corners).first(count);
    while (!corners.empty() && Length(ToGround(corners.front()) - Position()) <= CornerReached) {
        corners = corners.subspan(1);
    }
    return corners;
}

} // namespace engine
