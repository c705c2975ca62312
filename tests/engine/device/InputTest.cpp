/*
 * Feeds keys, mouse movement, focus and a fake headset into the input state and reads them back
 * through the game's queries. Changes wait in the feed until BeginFrame, which also works out what
 * went down or up, so each step is a feed, a BeginFrame and then the checks.
 */
#include "engine/device/Input.h"

#include "engine/core/Error.h"
#include "support/FakeHeadset.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class InputTest : public testing::Test {
protected:
    // The feed is static, so a key left held would leak into the next test.
    void TearDown() override { InputFeed::Reset(); }
};

TEST_F(InputTest, ATapGoesDownAndUpInOneFrameOnly) {
    InputFeed::TapKey(*KeyNamed("MouseLeft"));
    EXPECT_FALSE(Input::Button("Submit").wentDown);

    InputFeed::BeginFrame();
    const ButtonState submit = Input::Button("Submit");
    EXPECT_TRUE(submit.wentDown && submit.wentUp && !submit.isHeld);

    InputFeed::BeginFrame();
    EXPECT_FALSE(Input::Button("Submit").wentDown || Input::Button("Submit").wentUp);
}

TEST_F(InputTest, AxesFollowBothSetsOfKeysAndUnknownNamesThrow) {
    // W and Up both drive the vertical axis, yet together they give 1, not 2.
    for (const Key key : {Key::W, Key::Up, Key::Left}) {
        InputFeed::SetKey(key, true);
    }
    InputFeed::BeginFrame();
    EXPECT_EQ(Input::AxisValue("Vertical"), 1.0f);
    EXPECT_EQ(Input::AxisValue("Horizontal"), -1.0f);
    EXPECT_THROW(Input::AxisValue("Roll"), Error);
    EXPECT_FALSE(KeyNamed("w"));
}

TEST_F(InputTest, ACapturedMouseIsUnboundedAndLetGoWithTheFocus) {
    const Vec2 start = Input::MousePosition();
    // Hiding the cursor captures the mouse. From here movement adds up without regard to the
    // screen's edges, and PlaceCursor has no effect.
    Input::SetCursorVisible(false);
    InputFeed::SetKey(Key::W, true);
    InputFeed::MoveMouse({40000, 400});
    InputFeed::PlaceCursor({1, 1});
    InputFeed::BeginFrame();
    // Movement counts a quarter: 40000 becomes 10000 and 400 becomes 100.
    EXPECT_EQ(Input::MousePosition(), start + Vec2(10000, 100));

    // Losing the focus releases the held W and the capture, and the movement that follows is
    // dropped.
    InputFeed::SetFocus(false);
    InputFeed::MoveMouse({400, 0});
    InputFeed::BeginFrame();
    EXPECT_FALSE(Input::IsMouseCaptured());
    EXPECT_TRUE(Input::State(Key::W).wentUp);
    EXPECT_EQ(Input::MousePosition(), start + Vec2(10000, 100));
}

TEST_F(InputTest, TheControllersClickSubmitsAndEndsWithItsConnection) {
    EXPECT_EQ(Headset::Current().EyeImageSize(), Input::ScreenSize());

    support::FakeHeadset headset;
    headset.controller.isClickHeld = true;
    InputFeed::BeginFrame();
    EXPECT_TRUE(Input::Button("Submit").wentDown);

    // The click is still marked as held, so the release comes from the lost connection alone.
    headset.controller.isConnected = false;
    InputFeed::BeginFrame();
    EXPECT_TRUE(Input::Button("Submit").wentUp);
}

} // namespace
} // namespace engine
