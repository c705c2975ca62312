/*
 * Spawns colliders from JSON and casts rays at them, checking the distance, the normal and the
 * rays that must miss. The fixture registers the component types that the JSON names.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/terrain/Terrain.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

class ShapeRays : public support::WorldTest {
protected:
    ShapeRays() {
        RegisterTerrainTypes(Types());
        RegisterPhysicsTypes(Types());
    }
};

TEST_F(ShapeRays, HitEveryPartOfATerrainCellFromAboveOnly) {
    Spawn(R"({"Terrain": {}, "TerrainCollider": {}})");
    // The first two points lie on either side of the line x = z, the third on it.
    for (const Vec3& point : {Vec3(0.2f, 0, 0.7f), Vec3(0.7f, 0, 0.2f), Vec3(0, 0, 0)}) {
        const auto hit = Physics::Raycast(point + Axis::Up, -Axis::Up, 2);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->normal.y, 1, 1e-4);
        EXPECT_FALSE(Physics::Raycast(point - Axis::Up, Axis::Up, 2));
    }
}

TEST_F(ShapeRays, HitACylindersSideAndEndsButNotItsBoxsCorners) {
    Spawn(R"({"CylinderCollider": {"radius": 2, "height": 1}})");
    EXPECT_NEAR(Physics::Raycast({5, 0, 0}, -Axis::Right, 9).value().distance, 3, 1e-4);
    EXPECT_NEAR(Physics::Raycast({1, 5, 1}, -Axis::Up, 9).value().distance, 4.5, 1e-4);
    // This point is 2.55 from the axis, outside the radius of 2 yet inside the box around it.
    EXPECT_FALSE(Physics::Raycast({1.8f, 5, 1.8f}, -Axis::Up, 9));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Axis::Up, 9));
}

} // namespace
} // namespace engine
