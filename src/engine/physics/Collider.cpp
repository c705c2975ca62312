/*
 * Describes the collider components and turns their settings into Bullet shapes. While a collider
 * is active it holds a ColliderProxy, which ties it to the simulation's set of colliders. A setter
 * that changes a value calls Invalidate, which passes the news on to the proxy, and MakeShape then
 * builds the shape from the current settings and a positive scale. The bounds are worked out from
 * the settings on each call and need no proxy.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Error.h"
#include "engine/physics/bullet/Simulation.h"
#include "engine/scene/TriangleSource.h"
#include "engine/scene/reflection/TypeBuilder.h"

#include <numeric>

namespace engine {
namespace {

/// Bullet cannot work with a shape that has no thickness.
constexpr float MinExtent = 0.001f;
constexpr std::string_view UnsoundTriangles = "the triangles do not fit the vertices";

// A negative index turns into a huge unsigned number, so the one comparison rejects it as well: -1
// is never below the vertex count.
bool AreTriangles(const std::vector<int>& indices, std::size_t vertexCount) {
    return indices.size() % 3 == 0 && std::ranges::all_of(indices, [=](int index) {
               return static_cast<std::size_t>(index) < vertexCount;
           });
}

} // namespace

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Starts(StartOrder::Ground)
        .Setting("isTrigger", &Collider::_isTrigger)
        .Setting("center", &Collider::_center);
}

// Defined here with the destructor because the header only declares ColliderProxy, and the
// unique_ptr needs the whole type to delete it.
Collider::Collider() = default;

Collider::~Collider() = default;

void Collider::Invalidate() {
    // An inactive collider has no proxy and so nothing to refresh.
    if (_proxy) _proxy->Invalidate();
}

void Collider::OnActivated() {
    _proxy = std::make_unique<ColliderProxy>(Physics::GetSimulation().Colliders(), *this);
}

void Collider::OnDeactivated() {
    _proxy.reset();
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Extends<Collider>().Setting("size", &BoxCollider::_size);
}

Vec3 BoxCollider::ClosestPoint(Vec3 point) const {
    const Bounds box = LocalBounds();
    const Vec3 local = Object().PointToLocal(point);
    // Clamping each axis gives the nearest point: for a box of size 2 around the origin, (3, 0.5,
    // 0) becomes (1, 0.5, 0). A point inside is returned as it came, without rounding on the way
    // through local space.
    return box.Contains(local) ? point : Object().PointToWorld(glm::clamp(local, box.min, box.max));
}

Collider::Shape BoxCollider::MakeShape(Vec3 scale) const {
    // Bullet takes half the size: 2 at a scale of 3 gives 3. A negative size counts as positive.
    return std::make_shared<btBoxShape>(
        ToBullet(glm::max(glm::abs(_size) * scale * 0.5f, MinExtent)));
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Extends<Collider>().Setting("radius", &SphereCollider::_radius);
}

Bounds SphereCollider::WorldBounds() const {
    // Transforming the local box would stretch it along one axis only, whereas the sphere grows on
    // all. Radius 0.5 at scale (1, 2, 1) gives radius 1 and a box of 2 a side. The object's scale
    // may be negative here, unlike in MakeShape.
    const float radius = ScaledRadius(glm::abs(Object().Scale()));
    return Bounds::Around(Object().PointToWorld(Center()), Vec3(2.0f * radius));
}

Collider::Shape SphereCollider::MakeShape(Vec3 scale) const {
    return std::make_shared<btSphereShape>(ScaledRadius(scale));
}

float SphereCollider::ScaledRadius(Vec3 scale) const {
    return std::max(MinExtent, _radius * std::max({scale.x, scale.y, scale.z}));
}

void UprightCollider::Describe(TypeBuilder<UprightCollider>& type) {
    type.Extends<Collider>()
        .Setting("radius", &UprightCollider::_radius)
        .Setting("height", &UprightCollider::_height);
}

float UprightCollider::ScaledRadius(Vec3 scale) const {
    return std::max(MinExtent, _radius * std::max(scale.x, scale.z));
}

Bounds CapsuleCollider::LocalBounds() const {
    const float width = 2.0f * _radius;
    return Bounds::Around(Center(), {width, std::max(_height, width), width});
}

Collider::Shape CapsuleCollider::MakeShape(Vec3 scale) const {
    const float radius = ScaledRadius(scale);
    // Bullet measures a capsule between the centres of its caps: height 2 with radius 0.5 leaves
    // 1. When the height is less than the width, 0 is left, which makes a sphere, and LocalBounds
    // allows for that.
    return std::make_shared<btCapsuleShape>(radius,
                                            std::max(_height * scale.y - 2.0f * radius, 0.0f));
}

Bounds CylinderCollider::LocalBounds() const {
    return Bounds::Around(Center(), {2.0f * _radius, _height, 2.0f * _radius});
}

Collider::Shape CylinderCollider::MakeShape(Vec3 scale) const {
    const float radius = ScaledRadius(scale);
    const float halfHeight = std::max(MinExtent, 0.5f * _height * scale.y);
    return std::make_shared<btCylinderShape>(btVector3(radius, halfHeight, radius));
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) {
    type.Extends<Collider>()
        .Setting("vertices", &MeshCollider::_vertices)
        .Setting("triangles", &MeshCollider::_triangles);
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    // Checked before anything is assigned, so the old mesh survives an error.
    if (!AreTriangles(triangles, vertices.size())) throw Error("{}", UnsoundTriangles);
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    Invalidate();
}

Bounds MeshCollider::LocalBounds() const {
    Bounds bounds = Bounds::Around(Center(), {});
    for (const Vec3& vertex : _vertices)
        bounds.Encapsulate(Center() + vertex);
    return bounds;
}

void MeshCollider::OnSettingsRead(const Json& settings) {
    // Settings are read straight into the fields, past the check in SetMesh.
    if (!AreTriangles(_triangles, _vertices.size())) settings.Fail(UnsoundTriangles);
}

void MeshCollider::OnCreated() {
    const auto* const model = Find<TriangleSource>();
    // Triangles given in the settings win over those of the model.
    if (!model || !_triangles.empty()) return;

    std::vector<Vec3> corners = model->TriangleCorners();
    // The corners come three to a triangle with none shared, so the indices just count up: six
    // corners make (0, 1, 2) and (3, 4, 5).
    std::vector<int> triangles(corners.size());
    std::iota(triangles.begin(), triangles.end(), 0);
    SetMesh(std::move(corners), std::move(triangles));
}

Collider::Shape MeshCollider::MakeShape(Vec3 scale) const {
    if (_triangles.empty()) return nullptr;
    // Bullet's shape keeps a plain pointer to its triangles, so both live in one block. The shape
    // comes second so that it is destroyed first, and is optional because it builds its search
    // tree when constructed, after the triangles are in.
    struct Surface {
        btTriangleMesh triangles;
        std::optional<btBvhTriangleMeshShape> shape;
    };
    const auto surface = std::make_shared<Surface>();
    const auto corner = [&](std::size_t at) { return ToBullet(_vertices[_triangles[at]] * scale); };
    for (std::size_t at = 0; at < _triangles.size(); at += 3) {
        surface->triangles.addTriangle(corner(at), corner(at + 1), corner(at + 2));
    }
    // Points to the shape but shares ownership of the whole Surface, which keeps the triangles
    // alive as long as the shape is held.
    return {surface, &surface->shape.emplace(&surface->triangles, false)};
}

} // namespace engine
