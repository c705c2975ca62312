/*
 * Shows two toasts through the shared VelaApplication and, by playing time forward, checks how
 * they stack and that they expire.
 */
#include "game/velagui/application/Toaster.h"

#include "engine/ui/text/Label.h"
#include "game/velagui/VelaApplication.h"
#include "support/VelaGuiTest.h"

namespace Zelkova {
namespace {

using ToasterTest = support::VelaGuiTest;

TEST_F(ToasterTest, ToastsStackUpFromTheBottomAndExpire) {
    engine::SceneObject& canvas = Spawn(R"({"Canvas": {"space": "Screen"}})");
    VelaApplication::Instance().Toaster().ShowToast("First");
    VelaApplication::Instance().Toaster().ShowToast("Second");
    Play(1.0f);

    // Corner 0 is the bottom left and corner 1 the top left, so the second toast starts 4 above
    // the first one's top.
    const auto lower = engine::Rectangle::Of(canvas.Child(0)).WorldCorners();
    const auto upper = engine::Rectangle::Of(canvas.Child(1)).WorldCorners();
    EXPECT_EQ(lower[0].y, 30.0f);
    EXPECT_EQ(upper[0].y, lower[1].y + 4.0f);
    EXPECT_EQ(canvas.Child(1).FindBelow<engine::Label>()->GetText(), "Second");

    Play(5.0f);
    EXPECT_EQ(canvas.ChildCount(), 0);
}

} // namespace
} // namespace Zelkova
