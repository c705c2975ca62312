#pragma once

#include "engine/device/Input.h"
#include "engine/render/components/Camera.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/text/Label.h"
#include "game/input/DesktopInput.h"
#include "game/input/Reticle.h"
#include "support/BattleTest.h"

namespace support {

/// A `BattleTest` with all of a battle's panels, and the player's tank at the origin of a level
/// plain. It is played through the keyboard and the mouse.
class CockpitTest : public BattleTest {
protected:
    CockpitTest() { engine::InputFeed::SetScreenSize({1280, 720}); }
    ~CockpitTest() override { engine::InputFeed::Reset(); }

    /// `match` holds further keys for the object that carries the `ScenarioState`; `tank` is the
    /// player's, one of "templates/player".
    void LoadCockpit(std::string_view match = {}, std::string_view tank = "Sherman75") {
        LoadScene(fmt::format(R"({{"extends": "templates/Battle.json", "children": {{
            "Match": {{{}}},
            "Terrain": {{"layer": 8, "Terrain": {{}}, "TerrainCollider": {{}}, "NavigationSurface": {{}}}},
            "Player": {{"extends": "templates/player/{}.json"}}}}}})",
                              match, tank));
        Play(1.0f);
    }

    static Zelkova::Unit& Player() { return *Zelkova::Unit::DevicePlayerUnit(); }
    static engine::SceneObject& Head() { return engine::Camera::Main()->Object(); }
    static Zelkova::Reticle& Sight() { return *engine::Services::Find<Zelkova::Reticle>(); }

    /// The scene's one component of that class, shown or not.
    template <class T>
    static T& The() {
        return *engine::Ref(engine::FindInScenes<T>(engine::Inactive::Include));
    }
    template <class T>
    static bool IsUp() {
        return The<T>().Object().IsActiveInHierarchy();
    }
    static bool IsShown(std::string_view text) {
        return std::ranges::any_of(
            engine::FindAllInScenes<engine::Label>(),
            [&](engine::Label* label) { return label->ShownText() == text; });
    }

    void Tap(engine::Key key) {
        engine::InputFeed::TapKey(key);
        Step(2);
    }
    void Hold(engine::Key key, float seconds) {
        engine::InputFeed::SetKey(key, true);
        Play(seconds);
        engine::InputFeed::SetKey(key, false);
        Step(2);
    }

    /// Turns the view onto the point with the mouse.
    void LookAt(engine::Vec3 point) {
        using namespace engine;
        const Vec3 now = Head().Euler();
        const Vec3 wanted = ToEuler(LookRotation(point - Head().Position()));
        const Vec2 turn{DeltaAngle(now.y, wanted.y), -DeltaAngle(now.x, wanted.x)};
        InputFeed::MoveMouse(turn /
                             (Zelkova::DesktopInput::MouseSensitivity * Input::CapturedMouseScale));
        Step(3);
    }
    void ClickAt(engine::Vec3 point) {
        LookAt(point);
        Tap(engine::Key::MouseLeft);
    }

    /// The middle of the active control with that object name, once its panel has come in.
    engine::Vec3 Control(std::string_view name) {
        Play(0.3f);
        engine::SceneObject& control = *engine::Ref(engine::Scenes::FindObject(name));
        return engine::Rectangle::Of(control).WorldCenter();
    }
    void Click(std::string_view name) { ClickAt(Control(name)); }
};

} // namespace support
