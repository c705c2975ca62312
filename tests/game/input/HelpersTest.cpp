/*
 * Checks small input helpers one at a time: text entry bound to a component's property, an
 * on-screen joystick, objects that are switched on by a rule, and the choice of input module and
 * raycaster. Tests build their objects from JSON or in code, feed mouse or headset state, and step
 * frames where a helper works over time.
 */
#include "engine/device/Input.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/events/Raycaster.h"
#include "game/input/PointerModules.h"
#include "game/input/TouchJoystick.h"
#include "game/input/VrKeyboardPropertyDelegate.h"
#include "support/FakeHeadset.h"
#include "support/GameTest.h"

namespace Zelkova {
namespace {

using namespace engine;

class InputHelpersTest : public support::GameTest {
protected:
    // The feed is static, so a held key or a moved cursor could otherwise carry over into the next
    // test.
    ~InputHelpersTest() override { InputFeed::Reset(); }
};

// A target for the keyboard, which finds the property and the method by the names registered here.
// The counter shows how often it committed.
struct NameForm : Component {
    static void Describe(TypeBuilder<NameForm>& type) {
        type.Property("Name", &NameForm::name, &NameForm::SetName).Method("Save", &NameForm::Save);
    }
    void SetName(std::string text) { name = std::move(text); }
    void Save() { ++saves; }

    std::string name;
    int saves = 0;
};

// Inherits the property in C++, yet binding to it by name is expected to fail.
struct DerivedForm : NameForm {};

TEST_F(InputHelpersTest, TheKeyboardWritesItsPropertyAndCommitsOnALineBreak) {
    Types().Add<NameForm, DerivedForm>();
    SceneObject& object = SceneObject::Create("Form");
    auto& keyboard = object.Add<VrKeyboardPropertyDelegate>();
    auto& form = object.Add<NameForm>();

    keyboard.Bind("Name", "Save", form);
    keyboard.OnKeyboardUpdate("abc");
    // The line break is not stored: the name stays abc, and one save follows.
    keyboard.OnKeyboardUpdate("abc\n");
    EXPECT_EQ(form.name, "abc");
    EXPECT_EQ(form.saves, 1);

    auto& derived = object.Add<DerivedForm>();
    keyboard.Bind("Name", "Save", derived);
    keyboard.OnKeyboardUpdate("xyz");
    EXPECT_TRUE(log.Contains("Failed to bind keyboard to property Name that couldn't be found"));
    // Neither form received xyz, so a failed binding also lets go of the earlier one.
    EXPECT_EQ(form.name + derived.name, "abc");
}

TEST_F(InputHelpersTest, TheJoystickStopsAtItsRangeAndSnapsBack) {
    InputFeed::SetScreenSize({800, 600});
    const SceneObject& knob =
        Spawn(R"({"Rectangle": {"size": [1, 1]}, "Canvas": {"space": "Screen"},
        "children": {"Knob": {"Rectangle": {"size": [80, 80]}, "TouchJoystick": {}}}})")
            .Child(0);
    Step(3);
    InputFeed::PlaceCursor({410, 300});
    // The press is 10 right of the middle of the 800 wide screen. The drag is 200 long, yet the
    // knob stops at 60 and reports a full 1.
    InputFeed::SetKey(Key::MouseLeft, true);
    Step();
    InputFeed::PlaceCursor({610, 300});
    Step();
    EXPECT_NEAR(knob.LocalPosition().x, 60.0f, 1e-3f);
    EXPECT_EQ(TouchJoystick::CurrentInput(), Vec2(1, 0));

    InputFeed::SetKey(Key::MouseLeft, false);
    Step();
    EXPECT_EQ(knob.LocalPosition().x, 0.0f);
    EXPECT_EQ(TouchJoystick::CurrentInput(), Vec2());
}

TEST_F(InputHelpersTest, ActivatorsSwitchByTheirRules) {
    support::FakeHeadset headset;
    LoadScene(R"({"children": {"Root": {"Bootstrap": {}}}})");
    const auto child = [](std::string_view activator) -> SceneObject& {
        // fmt makes single braces of the doubled ones and puts the activator at the lone pair. The
        // child starts inactive, so finding it active means the activator worked.
        return Spawn(fmt::format(R"({{{}, "children": {{"A": {{"active": false}}}}}})", activator))
            .Child(0);
    };
    const SceneObject& ours = child(R"("ActivateChildrenOnPlatform": {})");
    const SceneObject& theirs =
        child(R"("ActivateChildrenOnPlatform": {"_activePlatform": "GearVr"})");
    const SceneObject& late = child(R"("ActivateChildrenWithDelay": {"delaySeconds": 0.5})");
    const SceneObject& help = Spawn(R"({"ActiveWithAppButton": {}})");

    // At 0.4 s the delay of 0.5 s has not run out; the further 0.2 s below passes it.
    Play(0.4f);
    EXPECT_TRUE(ours.IsActiveSelf());
    EXPECT_FALSE(theirs.IsActiveSelf() || late.IsActiveSelf() || help.IsActiveSelf());
    headset.controller.isAppHeld = true;
    Play(0.2f);
    EXPECT_TRUE(late.IsActiveSelf() && help.IsActiveSelf());
}

TEST_F(InputHelpersTest, TheReticleModuleTakesOverOnlyWhenTheGazeIsUnwilling) {
    support::FakeHeadset headset;
    const SceneObject& events =
        Spawn(R"({"EventSystem": {}, "ReticleInputModule": {}, "GazeInputModule": {}})");
    Step(2);
    EXPECT_EQ(EventSystem::Current()->ActiveModule(), events.Find<ReticleInputModule>());
    // It was spawned with the object, so it must have been removed within the two steps.
    EXPECT_FALSE(events.Find<GazeInputModule>());
}

TEST_F(InputHelpersTest, APanelEndsUpWithOneRaycaster) {
    SceneObject& panel = Spawn(R"({"Canvas": {}, "GraphicRaycaster": {}, "AutoRaycaster": {}})");
    // The panel has a raycaster before this call; afterwards a single one is left, the pointer's.
    RaycastManager::AttachRaycaster(panel);
    EXPECT_EQ(panel.FindAll<engine::Raycaster>().size(), 1u);
    EXPECT_TRUE(panel.Find<VrPointerRaycaster>());
}

} // namespace
} // namespace Zelkova
