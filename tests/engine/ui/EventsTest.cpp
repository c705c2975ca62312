/*
 * Drives pointer input from end to end: a cursor position, a key or a controller pose is set, a
 * step lets the event system handle it, and the effect is read back. The fixture hangs a panel in
 * front of the camera, with a Recorder that writes down events in order of arrival. The list and
 * the button of later tests take the same place, so one cursor position serves them too.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/device/Input.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/VrPointer.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Selectable.h"
#include "support/FakeHeadset.h"

namespace engine {
namespace {

struct Recorder : Component, PointerEnterHandler, PointerClickHandler, DragHandler, EndDragHandler {
    void OnPointerEnter(PointerEvent&) override { heard += "enter "; }
    void OnPointerClick(PointerEvent& event) override {
        heard += fmt::format("click{} ", event.clickCount);
    }
    void OnDrag(PointerEvent&) override { heard += "drag "; }
    void OnEndDrag(PointerEvent&) override { heard += "end "; }

    std::string heard;
};

class EventsTest : public UiFixture {
protected:
    // A metre aside at five metres' distance is about 125 pixels from the centre of the view. The
    // mirrored spot, 640 - 125, is empty while the panel faces the camera.
    static constexpr Vec2 OnTarget{640 + 125, 360};

    EventsTest() { Spawn(R"({"EventSystem": {}, "VrPointerModule": {}, "MouseModule": {}})"); }

    void MoveCursor(Vec2 position) {
        InputFeed::PlaceCursor(position);
        Step();
    }
    void SetButton(bool isHeld) {
        InputFeed::SetKey(Key::MouseLeft, isHeld);
        Step();
    }

    // The target is half a metre wide, a metre right of the centre and five metres ahead.
    SceneObject& panel = Spawn(R"({"position": [0, 0, 5], "scale": 0.01, "Canvas": {},
        "VrPointerRaycaster": {}, "children": {"Target": {
            "Rectangle": {"size": [50, 50], "position": [100, 0]},
            "children": {"Face": {"Picture": {}}}}}})");
    // Must stay declared after panel, which it is initialized from. The picture that gets hit is
    // Face, a child, so whatever is heard here has travelled up from it.
    Recorder& target = panel.Child(0).Add<Recorder>();
};

TEST_F(EventsTest, TheMouseClicksAndDragsAPanelInTheWorld) {
    MoveCursor({640 - 125, 360});
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverUi());
    MoveCursor(OnTarget);
    EXPECT_EQ(VrPointer::CurrentHit().object, panel.FindChild("Target/Face"));

    // Taps 0.2 seconds apart count as one series, hence click1 and click2. The third press moves
    // away before its release, so it ends a drag and adds no click.
    for (int tap = 0; tap < 2; ++tap) {
        InputFeed::TapKey(Key::MouseLeft);
        Play(0.2f);
    }
    SetButton(true);
    MoveCursor(OnTarget + Vec2(200, 0));
    SetButton(false);
    EXPECT_EQ(target.heard, "enter click1 click2 drag end ");
}

TEST_F(EventsTest, ContentThatAListMovesWhileItIsHeldDoesNotFlingWhenLetGo) {
    // Clears the spot for the list. The Recorder goes with its object, so target must not be used
    // from here on.
    Destroy(panel.Child(0));
    SceneObject& view = Spawn(R"({"Rectangle": {"size": [100, 100], "position": [100, 0]},
        "Picture": {}, "ScrollView": {"content": "List"}, "children": {"List": {
            "Rectangle": {"anchor": "TopEdge", "size": [0, 1000]}}}})",
                              &panel);
    ScrollView& scroll = *view.Find<ScrollView>();
    Rectangle& list = Rectangle::Of(view.Child(0));
    MoveCursor(OnTarget);
    SetButton(true);
    // About 125 pixels cover 100 canvas units here, so a lift of 28 pixels drags the list by some
    // 22 units at most.
    for (const float lift : {12.0f, 20.0f, 28.0f}) {
        MoveCursor(OnTarget + Vec2(0, lift));
    }
    Play(0.2f);
    const float held = list.AnchoredPosition().y;
    EXPECT_GT(held, 0.0f);

    // Moves the content under the held pointer. Were this jump of 300 units in one step taken for
    // dragging speed, the release would fling the list far past the tolerance below.
    list.SetAnchoredPosition({0, held + 300});
    Step();
    SetButton(false);
    Play(1.0f);
    // What is left is the coasting of the drag itself, which had almost come to rest.
    EXPECT_NEAR(list.AnchoredPosition().y, held + 300, 10.0f);
    EXPECT_LT(Length(scroll.Velocity()), 10.0f);
}

TEST_F(EventsTest, APanelIsDeafFromBehind) {
    // The half turn also carries the target from a metre right to a metre left, so the cursor goes
    // to the mirrored spot to be right over its back.
    panel.SetEuler({0, 180, 0});
    MoveCursor({640 - 125, 360});
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverUi());
}

TEST_F(EventsTest, AConnectedControllerTakesOverFromTheMouse) {
    support::FakeHeadset headset;
    Spawn(R"({"VrPointer": {}})");
    // One to the right for five ahead points at the target's centre. The cursor is not placed in
    // this test, so the events come from the controller.
    headset.controller.pose.rotation = LookRotation({1, 0, 5});
    for (const bool isHeld : {false, true, false}) {
        headset.controller.isClickHeld = isHeld;
        Step();
    }
    EXPECT_EQ(target.heard, "enter click1 ");
}

TEST_F(EventsTest, AButtonSoundsThePressesThatItTakes) {
    RegisterAudioTypes(Types());
    // Hides the fixture's target, which would otherwise share its place with the bell.
    panel.SetActive(false);
    SceneObject& bell = Spawn(R"({"position": [0, 0, 5], "scale": 0.01, "Canvas": {},
        "VrPointerRaycaster": {}, "children": {"Bell": {
            "Rectangle": {"size": [50, 50], "position": [100, 0]}, "Picture": {},
            "AudioSource": {"clip": "sounds/ui_click.wav", "spatial": false},
            "Button": {"pressSound": "."}}}})");
    auto& button = *bell.Child(0).Find<Button>();
    const auto& sound = *bell.Child(0).Find<AudioSource>();
    MoveCursor(OnTarget);

    button.SetInteractable(false);
    InputFeed::TapKey(Key::MouseLeft);
    Step();
    EXPECT_FALSE(sound.IsPlaying());

    button.SetInteractable(true);
    InputFeed::TapKey(Key::MouseLeft);
    Step();
    EXPECT_TRUE(sound.IsPlaying());
}

} // namespace
} // namespace engine
