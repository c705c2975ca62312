#pragma once

#include "engine/scene/Services.h"
#include "engine/scene/content/Template.h"
#include "engine/terrain/Terrain.h"
#include "game/battle/Common.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitGroup.h"
#include "game/battle/units/UnitManifest.h"
#include "game/scenario/ScenarioState.h"
#include "support/GameTest.h"

namespace support {

/// A `GameTest` on a battlefield, with the game's own units at hand.
class BattleTest : public GameTest {
protected:
    /// A level plain at height 0, or else the baked terrain of that name.
    void LoadBattlefield(std::string_view terrain = {}) {
        const auto file = [&](std::string_view kind) {
            return terrain.empty() ? "{}"
                                   : fmt::format(R"({{"data": "terrain/{}.{}"}})", terrain, kind);
        };
        LoadScene(fmt::format(R"({{"children": {{
            "Root": {{"Bootstrap": {{}}}},
            "Terrain": {{"layer": 8, "Terrain": {}, "TerrainCollider": {{}}, "NavigationSurface": {}}},
            "Match": {{"ScenarioState": {{}}}}}}}})",
                              file("terrain"), file("navigation")));
        Step();
    }

    /// Puts "templates/units/TYPE.json" on the ground; `overrides` are further keys for it.
    static Zelkova::Unit& Place(std::string_view type, engine::Vec2 at, float yaw = 0.0f,
                                std::string_view overrides = {},
                                engine::SceneObject* parent = nullptr) {
        const std::string json = fmt::format(R"({{"extends": "templates/units/{}.json"{}{}}})",
                                             type, overrides.empty() ? "" : ",", overrides);
        const auto original = engine::Template::FromInline(engine::Json::Parse(json, "test"));
        return *Instantiate(*original, Zelkova::OnGround(engine::FromGround(at)),
                            engine::FromEuler(0, yaw, 0), parent)
                    .Find<Zelkova::Unit>();
    }

    /// As `Place`, for a unit that neither thinks nor fires by itself.
    static Zelkova::Unit& PlaceDummy(std::string_view type, engine::Vec2 at, float yaw = 0.0f,
                                     std::string_view overrides = {}) {
        Zelkova::Unit& unit = Place(type, at, yaw, overrides);
        Zelkova::DisableBehaviorTrees(unit.Object());
        for (engine::Component* const part :
             unit.FindAllBelow<engine::Component>(engine::Inactive::Include)) {
            if (part->Type().name == "AutonomousGun") part->SetEnabled(false);
        }
        return unit;
    }

    /// Units abreast, the leader first.
    static Zelkova::UnitGroup& PlaceSquad(const std::vector<std::string_view>& types,
                                          engine::Vec2 at, float yaw, Zelkova::Order order) {
        auto& group = engine::SceneObject::Create("Squad").Add<Zelkova::UnitGroup>();
        group.SetCurrentOrder(order);
        for (const std::string_view type : types) {
            Place(type, at, yaw, {}, &group.Object());
            at.x += type.ends_with("Rifle") ? 4.0f : 14.0f;
        }
        return group;
    }

    /// A wall across the z axis that stops sight and shells.
    static engine::SceneObject& PlaceWall(engine::Vec2 at, float width, float height) {
        return Spawn(fmt::format(
            R"({{"layer": 11, "position": [{}, {}, {}], "BoxCollider": {{"size": [{}, {}, 1]}}}})",
            at.x, height / 2.0f, at.y, width, height));
    }

    static Zelkova::UnitManifest& Manifest() {
        return *engine::Services::Find<Zelkova::UnitManifest>();
    }
    static Zelkova::ScenarioState& Match() {
        return *engine::Services::Find<Zelkova::ScenarioState>();
    }
};

} // namespace support
