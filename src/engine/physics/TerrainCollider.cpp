/*
 * Gives physics the ground of a terrain and its solid trees. On creation the collider finds the
 * `Terrain`, listens for changed heights and adds one child with a `GroveCollider` for each layer
 * that has a solid kind of tree. `MakeShape` then builds the ground's shape, or all trees of the
 * child's layer as one compound. Both count as landscape, so `ColliderProxy` leaves their shapes
 * at the world's origin and ignores their objects' poses.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/bullet/GroundShape.h"
#include "engine/terrain/Terrain.h"

#include <btBulletCollisionCommon.h>

#include <set>

namespace engine {
namespace {

/// All solid trees of one layer.
class Grove : public btCompoundShape {
public:
    Grove(const TerrainData& terrain, int layer) {
        for (const Tree& tree : terrain.trees) {
            const TreeKind& kind = terrain.treeKinds[tree.kind];
            if (kind.solid != TreeKind::Solid::None && kind.layer == layer) Add(tree, kind);
        }
        // Trees are planted in rows, which makes a lopsided search tree.
        constexpr int LeavesPerBranch = 8;
        getDynamicAabbTree()->optimizeTopDown(LeavesPerBranch);
    }

private:
    void Add(const Tree& tree, const TreeKind& kind) {
        const Vec3 size = kind.solidSize * tree.scale;
        if (kind.solid == TreeKind::Solid::Box) {
            _parts.push_back(std::make_unique<btBoxShape>(ToBullet(size * 0.5f)));
        } else {
            // Bullet's capsule height leaves out the round caps: a width of 0.6 and a height of 4
            // give a radius of 0.3 and 4.6 from end to end.
            _parts.push_back(std::make_unique<btCapsuleShape>(size.x * 0.5f, size.y));
        }
        const Vec3 middle = tree.position + Axis::Up * (size.y * 0.5f);
        addChildShape(ToBullet(middle, AngleAxis(tree.yaw, Axis::Up)), _parts.back().get());
    }

    // Bullet's compound only points to its children, so they are kept alive here.
    std::vector<std::unique_ptr<btCollisionShape>> _parts;
};

class GroveCollider : public Collider {
public:
    explicit GroveCollider(TerrainCollider& ground) : _ground(&ground) {}

    Bounds LocalBounds() const override { return _ground ? _ground->LocalBounds() : Bounds(); }
    Bounds WorldBounds() const override { return LocalBounds(); }

private:
    Shape MakeShape(Vec3) const override {
        const Terrain* const terrain = FindAbove<Terrain>();
        return terrain ? std::make_shared<Grove>(terrain->Data(), Object().Layer()) : nullptr;
    }
    bool IsLandscape() const override { return true; }

    Ref<TerrainCollider> _ground;
};

} // namespace

Bounds TerrainCollider::LocalBounds() const {
    if (!_terrain) return {};
    const Vec3 corner = _terrain->Heights().Corner();
    // The far corner is the near one mirrored, which relies on a terrain centred on the origin:
    // (-50, 0, -50) and a highest sample of 30 give (50, 30, 50).
    return {corner, Axis::Up * std::ranges::max(_terrain->Heights().Samples().Cells()) - corner};
}

void TerrainCollider::OnCreated() {
    _terrain = Find<Terrain>();
    if (!_terrain) {
        Log::Error("{} has a TerrainCollider but no Terrain", Object().Path());
        return;
    }
    _terrain->HeightsChanged.Add(this, &TerrainCollider::Invalidate);

    std::set<int> layers;
    for (const TreeKind& kind : _terrain->Data().treeKinds) {
        if (kind.solid != TreeKind::Solid::None) layers.insert(kind.layer);
    }
    for (const int layer : layers) {
        SceneObject& trees = SceneObject::Create("Trees", &Object());
        // `GroveCollider` picks its trees by this layer.
        trees.SetLayer(layer);
        trees.Add(std::make_unique<GroveCollider>(*this));
    }
}

Collider::Shape TerrainCollider::MakeShape(Vec3) const {
    return _terrain ? std::make_shared<GroundShape>(_terrain->Heights()) : nullptr;
}

} // namespace engine
