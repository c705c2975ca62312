#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/System.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Simulation;
class TypeRegistry;

/// Bit n stands for layer n.
using LayerMask = std::uint32_t;
inline constexpr LayerMask AllLayers = ~LayerMask{0};

constexpr LayerMask MaskOf(int layer) {
    return LayerMask{1} << layer;
}

enum class Triggers { Include, Ignore };

struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0.0f;
    /// The very collider that was hit, also when it is one of a body's many.
    Ref<Collider> collider;
};

/// Moves the bodies and answers questions about the colliders.
///
/// Queries see a new, resized or switched collider at once. They see a moved one from the next
/// frame on, or after `SyncPoses`.
class Physics : public System {
public:
    static constexpr Vec3 Gravity{0.0f, -9.81f, 0.0f};

    /// The first collider on `layers` that the ray enters; it misses those it starts inside.
    /// `direction` may have any length, and `maxDistance` may be infinite.
    static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                             LayerMask layers = AllLayers,
                                             Triggers triggers = Triggers::Include);
    /// What `Raycast` gives for each of two sets of layers, for about the price of one.
    static std::array<std::optional<RaycastHit>, 2>
    RaycastBoth(Vec3 origin, Vec3 direction, float maxDistance, std::array<LayerMask, 2> layers,
                Triggers triggers = Triggers::Include);
    /// The colliders on `layers` that touch the sphere, in the order of their activation.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                                LayerMask layers = AllLayers,
                                                Triggers triggers = Triggers::Include);

    /// Names the only layers that `layer` collides with, reports overlaps with and carries the
    /// wheels of; it holds both ways. To begin with, every layer collides with every other.
    /// Queries are not affected.
    static void SetCollidingLayers(int layer, LayerMask others);

    static void SyncPoses();

    /// The solid colliders on `layers` that belong to no body, terrain and its trees aside.
    static std::vector<Collider*> FixedColliders(LayerMask layers);
    /// Changes whenever that list, or the place of anything on it, may have.
    static unsigned FixedRevision(LayerMask layers);

    Physics();
    ~Physics() override;

    void Run(Phase phase) override;
    /// For the components of this library.
    static Simulation& GetSimulation();

private:
    std::unique_ptr<Simulation> _simulation;
};

void RegisterPhysicsTypes(TypeRegistry& types);

} // namespace engine
